/*
 * Holds one installable maker per screen role and builds screens through them. A role without a
 * maker gives null, or an empty login handle, with a warning. The shared instance is process-wide,
 * and tab roots sit in a fixed array indexed by TabRoot.
 */
#include "Classes/Core/BaseUI/ScreenFactory.h"

#include <QDebug>

namespace core::baseui {

namespace {

// Calls `maker` when one is installed; warns and makes nothing otherwise.
template <typename Maker, typename... Args>
auto makeWith(const Maker &maker, const char *what, const Args &...args) -> decltype(maker(args...))
{
    // The return type comes from the maker's call, so one helper returns ViewController* or
    // BaseListScreen*, and nullptr converts to either.
    if (!maker) {
        qWarning().noquote() << "no" << what << "is installed";
        return nullptr;
    }
    return maker(args...);
}

} // namespace

ScreenFactory &ScreenFactory::shared()
{
    // Built on the first call and used by every installer and caller after that.
    static ScreenFactory instance;
    return instance;
}

ScreenFactory::LoginHandle ScreenFactory::makeLoginScreen() const
{
    // Handled apart from makeWith because a LoginHandle is no pointer: the empty handle has a null
    // screen and a default-built signal.
    if (!_login) {
        qWarning().noquote() << "no login screen is installed";
        return {};
    }
    return _login();
}

ui::ViewController *ScreenFactory::makeAlertMessageList(int alertMessageType) const
{
    return makeWith(_alertMessageList, "message list", alertMessageType);
}

ui::ViewController *ScreenFactory::makeStockDetail(const QString &sName, const QString &sCode,
                                                  MarketType marketType) const
{
    return makeWith(_stockDetail, "stock screen", sName, sCode, marketType);
}

ui::ViewController *ScreenFactory::makeStockPager(const QVariantList &stockModels, qint64 currentIndex,
                                                  StockModelType stockModelType, MarketType marketType) const
{
    return makeWith(_stockPager, "stock pager", stockModels, currentIndex, stockModelType, marketType);
}

ui::ViewController *ScreenFactory::makeIndexDetail(const QString &sName, const QString &sCode) const
{
    return makeWith(_indexDetail, "index screen", sName, sCode);
}

ui::ViewController *ScreenFactory::makeMessageCenter() const
{
    return makeWith(_messageCenter, "message centre");
}

ui::ViewController *ScreenFactory::makeStockSearch() const
{
    return makeWith(_stockSearch, "stock search");
}

ui::ViewController *ScreenFactory::makeThemeSearch() const
{
    return makeWith(_themeSearch, "theme search");
}

BaseListScreen *ScreenFactory::makeThemePage() const
{
    return makeWith(_themePage, "theme page");
}

ui::ViewController *ScreenFactory::makeThemeDetail(const QString &sName, const QString &sCode) const
{
    return makeWith(_themeDetail, "theme screen", sName, sCode);
}

void ScreenFactory::setTabRootMaker(TabRoot tab, TabRootMaker maker)
{
    // at() throws std::out_of_range for a TabRoot value cast outside 0 to 4, instead of writing
    // past the array.
    _tabRoots.at(std::size_t(tab)) = std::move(maker);
}

ui::ViewController *ScreenFactory::makeTabRoot(TabRoot tab) const
{
    const TabRootMaker &maker = _tabRoots.at(std::size_t(tab));
    // Unlike the other roles, a missing tab maker gives null with no warning.
    return maker ? maker() : nullptr;
}

ui::ViewController *ScreenFactory::makeHeadlinePower(const HeadlinePower &power) const
{
    return makeWith(_headlinePower, "headline influence screen", power);
}

} // namespace core::baseui
