#pragma once

#include "Classes/Core/Models/AlertMessageRecord.h"
#include "Classes/Core/Shell/AppDelegate.h"
#include "tests/Classes/Core/Shell/TestScreens.h"
#include "tests/support/AppTest.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <memory>

namespace ui {
class AlertController;
class NavigationController;
} // namespace ui
namespace core::shell { class TabShellScreen; }

// An application delegate with its window, over the fixture's gateway and home
// folder, with the test screens installed. The application starts inactive; the
// delegate follows state changes made with setState().
class ShellTest : public qmtest::AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    core::shell::AppDelegate &delegate() { return *_delegate; }
    // Ends the delegate before the test does (its window stays).
    void destroyDelegate() { _delegate.reset(); }
    ui::Window &window() { return *_window; }

    void setState(ui::Application::State state);
    // The tab shell as root, as at any launch after the first.
    core::shell::TabShellScreen *showTabShell();
    ui::NavigationController *selectedNavigation() const;

    // A notification as the push host sends it; `pushData` is the JSON text.
    static QVariantMap notification(const QString &alert, const QString &pushData);
    static QString pushData(qint64 messageType, const QString &name, const QString &code);

    [[nodiscard]] int reloadNotices() const { return _reloadNotices; }
    [[nodiscard]] static qint64 unreadCount();
    [[nodiscard]] static QList<core::models::AlertMessageRecord> stored(qint64 messageType);
    [[nodiscard]] static QList<ui::AlertController *> alerts();
    // The newest made screen of its kind, if still alive.
    [[nodiscard]] TestLoginScreen *lastLoginScreen() const { return _logins.isEmpty() ? nullptr : _logins.last().data(); }
    [[nodiscard]] TestMessageList *lastList() const { return _lists.isEmpty() ? nullptr : _lists.last().data(); }
    [[nodiscard]] TestStockScreen *lastStock() const { return _stocks.isEmpty() ? nullptr : _stocks.last().data(); }
    [[nodiscard]] int madeLists() const { return int(_lists.size()); }
    [[nodiscard]] int madeStocks() const { return int(_stocks.size()); }

    // Requests the gateway logged whose path ends with `pathEnd`.
    [[nodiscard]] QList<gateway::LoggedRequest> requestsTo(const QString &pathEnd);

private:
    static void resetSharedState();

    std::unique_ptr<ui::Window> _window;
    std::unique_ptr<core::shell::AppDelegate> _delegate;
    std::unique_ptr<QObject> _observer;
    int _reloadNotices = 0;
    QList<QPointer<TestLoginScreen>> _logins;
    QList<QPointer<TestMessageList>> _lists;
    QList<QPointer<TestStockScreen>> _stocks;
};
