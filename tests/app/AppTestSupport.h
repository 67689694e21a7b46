#pragma once

#include "tests/support/MarketClientTest.h"

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

namespace core::shell { class AppDelegate; }
class QWidget;

namespace ui {
class NavigationController;
class View;
class ViewController;
class Window;
} // namespace ui

namespace qmtest {

constexpr int kAppWaitMs = 10000;

// Collects the warnings Qt prints about deleted or destroyed objects (a signal sent
// to an object already gone, a connection to a dying receiver, an event posted to a
// null receiver) while it lives; every other message goes on to the previous handler.
// One at a time per process.
class DeletedObjectWarnings {
public:
    DeletedObjectWarnings();
    ~DeletedObjectWarnings();
    DeletedObjectWarnings(const DeletedObjectWarnings &) = delete;
    DeletedObjectWarnings &operator=(const DeletedObjectWarnings &) = delete;

    [[nodiscard]] QStringList seen() const;
    // Whether a message of this type and text tells of a deleted object.
    [[nodiscard]] static bool isAboutADeletedObject(QtMsgType type, const QString &message);
};

// The real app over the fixture's gateway: every maker of the feature folders
// installed (app/AppScreens), the market client connected, its own database, settings
// and stores, outside links recorded instead of opened, and Qt's warnings about
// deleted objects collected (a test fails on any).
class WholeAppTest : public MarketClientTest {
protected:
    WholeAppTest();
    ~WholeAppTest() override;

    void SetUp() override;
    void TearDown() override;

    // The window the screens are shown in (made by show() or startApp()).
    [[nodiscard]] ui::Window *window() const { return _window.get(); }

    // The application delegate over a shown window, launched as a returning user
    // (`firstLaunch` false: straight into the tab shell) or as a new one (the welcome
    // pages first), then active.
    core::shell::AppDelegate *startApp(bool firstLaunch);
    [[nodiscard]] core::shell::AppDelegate *delegate() const { return _delegate.get(); }

    // Input through the window, the way the platform delivers a finger: the press goes
    // to whatever is on top at the point, and the touch dispatch shares it out.
    void tapAt(const QPointF &windowPoint);
    // Taps the middle of the part of `widget` that lies inside the window.
    void tap(QWidget *widget);
    void drag(const QPointF &from, const QPointF &to, int steps = 8);
    // Scrolls the scroll views around `widget` as a finger would, until the widget lies
    // in the window (a third of the window from its top when it has to move).
    void bringIntoView(QWidget *widget);
    // Where a point of `widget` lies in the window.
    [[nodiscard]] QPointF inWindow(const QWidget *widget, const QPointF &point) const;

    // Moves the market `ticks` steps and waits until the client has read every push
    // of them (a round trip on the market socket after the last one).
    void letPushesFlow(int ticks = 3);
    // Runs the events posted so far, deletions included.
    static void flushEvents();
    // Waits until no HTTP request of the app is in flight (a request still running
    // when a test ends would be cut off by the tear-down).
    void waitForIdleNetwork();

    // The screen on top of the window's visible stack.
    [[nodiscard]] ui::ViewController *visibleScreen() const;

    std::unique_ptr<DeletedObjectWarnings> _deletedObjectWarnings;

private:
    std::unique_ptr<core::shell::AppDelegate> _delegate;
};

} // namespace qmtest
