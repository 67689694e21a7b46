#pragma once

#include "Platform/Reactive/Error.h"
#include "Platform/Reactive/Signal.h"

#include <QString>

#include <array>
#include <functional>

namespace ui {
class ViewController;
}

// The screens that the shell opens but that belong to feature folders, which the
// core may not link. The program's main() installs one maker per role; until then
// a role makes nothing and the shell opens nothing for it.
//
// Every made screen is returned without a parent: the caller owns it.
class ScreenFactory {
public:
    // A new login screen and its `loginSuccessSignal` (one value per successful
    // login, never completes while the screen lives).
    struct LoginScreen {
        ui::ViewController *screen = nullptr;
        rx::Signal<rx::Unit> loginSuccessSignal;
    };
    using LoginMaker = std::function<LoginScreen()>;
    // A new message list of one message type. The screen's class must keep the
    // name "QVNAlertMessageListVC" and the property "alertMessageType", by which the
    // shell recognizes it on screen.
    using AlertMessageListMaker = std::function<ui::ViewController *(int alertMessageType)>;
    // A new stock screen for the stock's name and market-prefixed code.
    using StockDetailMaker = std::function<ui::ViewController *(const QString &sName, const QString &sCode)>;
    // The root screen of one tab of the tab shell, in the tab bar's order. The research
    // root's class must keep the name "QVNAnalyst2ViewController": the tab shell
    // recognizes it by that name to ask for a login first.
    enum class TabRoot { HeadLines, Portifolio, Analyst, Market, Mine };
    static constexpr int kTabRootCount = 5;
    using TabRootMaker = std::function<ui::ViewController *()>;

    static ScreenFactory &shared();

    ScreenFactory() = default;
    ScreenFactory(const ScreenFactory &) = delete;
    ScreenFactory &operator=(const ScreenFactory &) = delete;

    void setLoginMaker(LoginMaker maker) { _login = std::move(maker); }
    void setAlertMessageListMaker(AlertMessageListMaker maker) { _alertMessageList = std::move(maker); }
    void setStockDetailMaker(StockDetailMaker maker) { _stockDetail = std::move(maker); }
    void setTabRootMaker(TabRoot tab, TabRootMaker maker);

    [[nodiscard]] LoginScreen makeLoginScreen() const;
    [[nodiscard]] ui::ViewController *makeAlertMessageList(int alertMessageType) const;
    [[nodiscard]] ui::ViewController *makeStockDetail(const QString &sName, const QString &sCode) const;
    // Null when no maker is installed for `tab`: tests and tools run the shell without
    // the feature folders, so this is no error; the tab shell shows an empty screen.
    [[nodiscard]] ui::ViewController *makeTabRoot(TabRoot tab) const;

private:
    LoginMaker _login;
    AlertMessageListMaker _alertMessageList;
    StockDetailMaker _stockDetail;
    std::array<TabRootMaker, kTabRootCount> _tabRoots;
};
