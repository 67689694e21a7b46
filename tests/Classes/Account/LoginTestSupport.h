/*
 * A gtest fixture that presents a login screen modally over a window's root controller, backed by
 * the fixture's gateway, and counts what the screen's login-success signal emits. SetUp resets the
 * shared database, pins its clock to _now, clears the in-memory profile and installs app services
 * before it builds the window. TearDown undoes these steps in reverse. It disposes the
 * subscription before the window goes, and it flushes deferred deletes before the token and
 * database are reset. present() must run before logInWith(), which types into the screen's fields
 * and taps its buttons. The save helpers write local rows last-to-first while advancing _now, so
 * the read helpers list them in the given order.
 */
#pragma once

// A login screen presented over a tab the way the shell presents it, against the
// fixture's gateway, with the local watch-list tables at hand.
#include "Classes/Account/LoginFlow.h"
#include "Classes/Account/LoginScreen.h"
#include "Classes/Account/LoginTextField.h"
#include "Classes/Account/UserProfileStore.h"
#include "Classes/Core/Models/CodeMatchRecord.h"
#include "Classes/Core/Shell/AppKeys.h"
#include "Classes/Core/Shell/PushCentre.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressHUD.h"
#include "Platform/UI/Toast.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/Classes/Account/AccountServices.h"
#include "tests/support/AppServicesScope.h"
#include "tests/support/AppTest.h"
#include "tests/support/Taps.h"
#include "tools/gateway/AccountRoutes.h"
#include "tools/gateway/SearchRoutes.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace qmtest {

// Upper bound in milliseconds for each QTest::qWaitFor poll in these helpers; a timeout makes the
// enclosing ASSERT fail.
constexpr int kLoginWaitMs = 5000;

class LoginTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        qmres::init();
        core::storage::DatabaseStore::resetShared();
        // Every database write is stamped with _now rather than wall time, so the save helpers
        // decide row order by bumping it.
        core::storage::DatabaseStore::setClock([this] { return _now; });
        account::UserProfileStore::shared().setUserModel(core::models::UserProfileRecord());
        // As the app sets them at start-up.
        core::appservices::AppServices services = withAccountProfile();
        // Device-token registration is routed straight to the shared PushCentre.
        services.registerDeviceToken = [](const QByteArray &device) {
            core::shell::PushCentre::shareCenter().didRegisterForRemoteNotificationsWithDeviceToken(device);
        };
        services.weChatAppId = &core::shell::AppKeys::weChatAppId;
        services.weChatAppSecret = &core::shell::AppKeys::weChatAppSecret;
        // The scope holds the services until TearDown resets it, which happens after the window
        // and database have been torn down.
        _services.emplace(std::move(services));
        _window = std::make_unique<ui::Window>();
        // An empty root controller gives present() something to present over and gives
        // screenClosed() something to ask.
        _window->setRootViewController(new ui::ViewController());
        _window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // Disposed first, so no completion callback touches the fixture's counters while the
        // window and the screen are destroyed.
        _subscription.dispose();
        _window.reset();
        // Deletes the window's deleteLater'd objects now, before the shared stores they may still
        // use are reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::storage::SettingsStore::removeLoginToken();
        core::storage::DatabaseStore::setClock({});
        core::storage::DatabaseStore::resetShared();
        _services.reset();
        AppTest::TearDown();
    }

    ui::Window &window() { return *_window; }

    // Presents a new login screen over the root and listens to its signal.
    account::LoginScreen *present()
    {
        _login = new account::LoginScreen();
        // The counters are reset on each presentation, so a test that presents twice counts only
        // the newest screen's signal.
        _values = 0;
        _completions = 0;
        _valueBeforeCompletion = true;
        _subscription = _login->loginSuccessSignal().subscribe(
            [this](const reactive::Unit &) { ++_values; },
            [](const reactive::Error &) { ADD_FAILURE() << "the login signal never fails"; },
            [this] {
                // True only when exactly one value arrived before completion; zero values or two
                // values both leave it false.
                _valueBeforeCompletion = _values == 1;
                ++_completions;
            });
        window().rootViewController()->presentViewController(new ui::NavigationController(_login), false);
        // Loads the view so the fields and buttons exist before the tests reach them.
        _login->view();
        _login->flow()->setTicksAutomatically(false);
        return _login;
    }
    // Closed means the root presents nothing, whether the login screen dismissed itself or was
    // never shown.
    [[nodiscard]] bool screenClosed() { return window().rootViewController()->presentedViewController() == nullptr; }

    static void type(account::LoginTextField *field, const QString &text)
    {
        // The field takes focus first so the inserted text goes into this field.
        field->becomeFirstResponder();
        field->insertText(text);
    }
    // Asks for a code for `mobile` and logs in with it.
    void logInWith(const QString &mobile)
    {
        type(_login->userNameField(), mobile);
        qmtest::tap(_login->getVCodeButton());
        // The gateway has a code for the number only once the code request has reached it, so this
        // wait proves the tap sent the request.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !gateway().accounts().codeFor(mobile).isEmpty(); }, kLoginWaitMs));
        type(_login->vCodeField(), gateway().accounts().codeFor(mobile));
        // With both fields filled the button must already be enabled; otherwise the tap below
        // would do nothing and later waits would time out.
        ASSERT_TRUE(_login->loginButton()->isEnabled());
        qmtest::tap(_login->loginButton());
    }

    // Local rows, the first one saved last so that the table lists them in this order.
    void saveStocks(const QStringList &codes)
    {
        // Walks from last to first and bumps _now after each save. For {"A","B"}, B is saved at t
        // and A at t+1, so A is the newest.
        for (qsizetype i = codes.size() - 1; i >= 0; --i) {
            core::models::CodeMatchRecord stock;
            stock.DaiMa = codes.at(i);
            stock.MingCheng = codes.at(i);
            core::storage::DatabaseStore::shareManager().savePortfolioStocks(stock);
            _now += 1;
        }
    }
    void saveThemes(const QStringList &codes)
    {
        for (qsizetype i = codes.size() - 1; i >= 0; --i) {
            core::models::FollowedThemeRecord entry;
            entry.theme = core::models::ThemeRecord();
            entry.theme->eCode = codes.at(i);
            // The iCode is the eCode with an "I" in front, e.g. "X" gives "IX".
            entry.theme->iCode = QStringLiteral("I") + codes.at(i);
            entry.theme->name = codes.at(i);
            core::storage::DatabaseStore::shareManager().savePortfolioThemes(entry);
            _now += 1;
        }
    }
    static QStringList localStocks()
    {
        QStringList codes;
        for (const core::models::WatchedStockRecord &stock : core::storage::DatabaseStore::shareManager().getPortfolioStocksArray())
            codes.append(stock.eCode);
        return codes;
    }
    static QStringList localThemes()
    {
        QStringList codes;
        for (const core::models::FollowedThemeRecord &entry : core::storage::DatabaseStore::shareManager().getPortfolioThemesArray())
            codes.append(entry.theme ? entry.theme->eCode : QString());
        return codes;
    }
    // The first `n` themes the gateway knows.
    QStringList gatewayThemes(int n)
    {
        QStringList codes;
        for (const QJsonValue &entry : gateway().search().themes()) {
            // Stops once n codes are collected, so n of 0 returns an empty list; it returns fewer
            // when the gateway knows fewer themes.
            if (codes.size() == n)
                break;
            codes.append(entry.toObject().value("theme").toObject().value("eCode").toString());
        }
        return codes;
    }
    // The logged requests of a path ("/main/...").
    QList<gateway::LoggedRequest> requestsTo(const QString &path)
    {
        QList<gateway::LoggedRequest> found;
        for (const gateway::LoggedRequest &r : gateway().requests()) {
            if (r.path == path)
                found.append(r);
        }
        return found;
    }
    static ui::AlertController *visibleAlert()
    {
        const QList<ui::AlertController *> alerts = ui::AlertController::visibleAlerts();
        // The last visible alert is taken as the topmost one; null when no alert is showing.
        return alerts.isEmpty() ? nullptr : alerts.last();
    }

    // A QPointer becomes null once the screen is deleted, so tests can detect that the screen is
    // gone.
    QPointer<account::LoginScreen> _login;
    int _values = 0;
    int _completions = 0;
    bool _valueBeforeCompletion = true;
    // A fixed starting stamp, so every run sees the same times; each saved row adds 1 to it.
    double _now = 1'700'000'000;

private:
    std::optional<AppServicesScope> _services;
    std::unique_ptr<ui::Window> _window;
    reactive::Disposable _subscription;
};

} // namespace qmtest
