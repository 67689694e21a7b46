#pragma once

#include "Classes/Core/BaseUI/HeadlinePowerType.h"
#include "Classes/Core/BaseUI/MarketType.h"
#include "Classes/Core/BaseUI/StockModelType.h"
#include "Platform/Reactive/Error.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonArray>
#include <QString>
#include <QVariantList>

#include <array>
#include <functional>
#include <optional>

namespace ui {
class ViewController;
}

namespace core::baseui {
class BaseListScreen;

// The screens that the shell and the lower feature folders open but that belong to
// folders they may not link (the core links no feature folder; the watch list lies
// below the stock screens). The program's main() installs one maker per role; until
// then a role makes nothing and the opener opens nothing for it.
//
// Every made screen is returned without a parent: the caller owns it.
class ScreenFactory {
public:
    // A new login screen and its `loginSuccessSignal` (one value per successful
    // login, never completes while the screen lives).
    struct LoginHandle {
        ui::ViewController *screen = nullptr;
        reactive::Signal<reactive::Unit> loginSuccessSignal;
    };
    using LoginMaker = std::function<LoginHandle()>;
    // A new message list of one message type. The screen declares the role
    // ScreenRole::AlertMessageList and its type (HasScreenRole), by which the shell
    // recognizes it on screen.
    using AlertMessageListMaker = std::function<ui::ViewController *(int alertMessageType)>;
    // A new stock screen for the stock's name and market-prefixed code, in the form of
    // `marketType`.
    using StockDetailMaker =
        std::function<ui::ViewController *(const QString &sName, const QString &sCode, MarketType marketType)>;
    // A new stock pager over `stockModels` (elements of the kind `stockModelType` names),
    // opened at `currentIndex`, its pages in the form of `marketType`.
    using StockPagerMaker = std::function<ui::ViewController *(const QVariantList &stockModels, qint64 currentIndex,
                                                               StockModelType stockModelType, MarketType marketType)>;
    // A new index screen for the index's name and market-prefixed code.
    using IndexDetailMaker = std::function<ui::ViewController *(const QString &sName, const QString &sCode)>;
    // A new screen without arguments: the message centre, the stock search, the theme
    // search.
    using PlainMaker = std::function<ui::ViewController *()>;
    // A new followed-themes page, hosted as a child list screen by the watch-list tab.
    using ThemePageMaker = std::function<BaseListScreen *()>;
    // A new theme screen for the theme's name and code.
    using ThemeDetailMaker = std::function<ui::ViewController *(const QString &sName, const QString &sCode)>;
    // What a headline's influence screen is opened with: the headline (`newsId` its `_id`,
    // `time` its "publishedAt"), its current web-wide influence (mode 0; none when the
    // map has no value), the mode, the related records as JSON (the themes or the stocks,
    // by the mode) and the title.
    struct HeadlinePower {
        QString newsId;
        QString headlineTitle;
        QString time;
        std::optional<double> effectSum;
        HeadlinePowerType powerType = HeadlinePowerType::WebWideInfluence;
        QJsonArray dataSource;
        QString title;
    };
    using HeadlinePowerMaker = std::function<ui::ViewController *(const HeadlinePower &power)>;
    // The root screen of one tab of the tab shell, in the tab bar's order. The research
    // root declares the role ScreenRole::ResearchTabRoot (HasScreenRole): the tab shell
    // recognizes it by that role to ask for a login first.
    enum class TabRoot { HeadLines, Portfolio, Analyst, Market, Mine };
    static constexpr int kTabRootCount = 5;
    using TabRootMaker = std::function<ui::ViewController *()>;

    static ScreenFactory &shared();

    ScreenFactory() = default;
    ScreenFactory(const ScreenFactory &) = delete;
    ScreenFactory &operator=(const ScreenFactory &) = delete;

    void setLoginMaker(LoginMaker maker) { _login = std::move(maker); }
    void setAlertMessageListMaker(AlertMessageListMaker maker) { _alertMessageList = std::move(maker); }
    void setStockDetailMaker(StockDetailMaker maker) { _stockDetail = std::move(maker); }
    void setStockPagerMaker(StockPagerMaker maker) { _stockPager = std::move(maker); }
    void setIndexDetailMaker(IndexDetailMaker maker) { _indexDetail = std::move(maker); }
    void setMessageCenterMaker(PlainMaker maker) { _messageCenter = std::move(maker); }
    void setStockSearchMaker(PlainMaker maker) { _stockSearch = std::move(maker); }
    void setThemeSearchMaker(PlainMaker maker) { _themeSearch = std::move(maker); }
    void setThemePageMaker(ThemePageMaker maker) { _themePage = std::move(maker); }
    void setThemeDetailMaker(ThemeDetailMaker maker) { _themeDetail = std::move(maker); }
    void setHeadlinePowerMaker(HeadlinePowerMaker maker) { _headlinePower = std::move(maker); }
    void setTabRootMaker(TabRoot tab, TabRootMaker maker);

    [[nodiscard]] LoginHandle makeLoginScreen() const;
    [[nodiscard]] ui::ViewController *makeAlertMessageList(int alertMessageType) const;
    [[nodiscard]] ui::ViewController *makeStockDetail(const QString &sName, const QString &sCode,
                                                      MarketType marketType = MarketType::AShare) const;
    [[nodiscard]] ui::ViewController *makeStockPager(const QVariantList &stockModels, qint64 currentIndex,
                                                     StockModelType stockModelType,
                                                     MarketType marketType = MarketType::AShare) const;
    [[nodiscard]] ui::ViewController *makeIndexDetail(const QString &sName, const QString &sCode) const;
    [[nodiscard]] ui::ViewController *makeMessageCenter() const;
    [[nodiscard]] ui::ViewController *makeStockSearch() const;
    [[nodiscard]] ui::ViewController *makeThemeSearch() const;
    [[nodiscard]] BaseListScreen *makeThemePage() const;
    [[nodiscard]] ui::ViewController *makeThemeDetail(const QString &sName, const QString &sCode) const;
    [[nodiscard]] ui::ViewController *makeHeadlinePower(const HeadlinePower &power) const;
    // Null when no maker is installed for `tab`: tests and tools run the shell without
    // the feature folders, so this is no error; the tab shell shows an empty screen.
    [[nodiscard]] ui::ViewController *makeTabRoot(TabRoot tab) const;

private:
    LoginMaker _login;
    AlertMessageListMaker _alertMessageList;
    StockDetailMaker _stockDetail;
    StockPagerMaker _stockPager;
    IndexDetailMaker _indexDetail;
    PlainMaker _messageCenter;
    PlainMaker _stockSearch;
    PlainMaker _themeSearch;
    ThemePageMaker _themePage;
    ThemeDetailMaker _themeDetail;
    HeadlinePowerMaker _headlinePower;
    std::array<TabRootMaker, kTabRootCount> _tabRoots;
};

} // namespace core::baseui
