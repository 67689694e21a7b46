#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace core::shell { class AppDelegate; }
class QTemporaryDir;

namespace gateway {
class Gateway;
}

namespace ui {
class NavigationController;
class Window;
} // namespace ui

namespace qmtest {

// The real app in this process over an in-process local gateway, the way app/main.cpp
// starts it: a returning user (straight into the tab shell) who follows `followed`
// stocks on the device, with the gateway stepping the market (and pushing to every
// subscription) every `tickMs`. The home folder is a new temporary one. For programs
// that run a whole session (the soak, the tick-to-pixel benchmark); tests use the
// fixtures of tests/app. One per process, on the main thread, in a QApplication.
class AppSession {
public:
    struct Options {
        int followed = 500;
        int tickMs = 100;
        quint32 seed = 1;
    };

    // MainTabBarController's tabs.
    static constexpr int kWatchListTab = 1;
    static constexpr int kMarketTab = 3;
    static constexpr int kStartMs = 20000;

    explicit AppSession(const Options &options);
    ~AppSession();
    AppSession(const AppSession &) = delete;
    AppSession &operator=(const AppSession &) = delete;

    // Starts the gateway and the app and waits until the market client is connected;
    // false, with the reason in `error`, when something did not come up in time.
    [[nodiscard]] bool start(QString *error);

    [[nodiscard]] gateway::Gateway &gateway() const { return *_gateway; }
    [[nodiscard]] ui::Window *window() const { return _window.get(); }
    // The followed codes, in the order the watch list loads them.
    [[nodiscard]] const QStringList &followedCodes() const { return _codes; }

    // Selects a tab of the shell; its navigation stack, or null when there is no shell.
    ui::NavigationController *selectTab(int index);

    // Processes events until `ready` holds or `timeoutMs` passed; whether it held. For
    // setting up: it may sleep between rounds of events.
    static bool waitFor(const std::function<bool()> &ready, int timeoutMs);
    // Runs the event loop for `ms`, as the app's own loop runs it (nothing sleeps in between).
    static void runFor(int ms);

private:
    Options _options;
    QStringList _codes;
    std::unique_ptr<QTemporaryDir> _home;
    std::unique_ptr<gateway::Gateway> _gateway;
    std::unique_ptr<ui::Window> _window;
    std::unique_ptr<core::shell::AppDelegate> _delegate;
};

} // namespace qmtest
