/*
 * Hands out the feature screens through the makers installed on the shared factory. Each make call
 * runs its maker and returns what it makes. With no maker installed, the call returns an empty
 * login screen or null. The three single-role calls also log a warning in that case, but the
 * tab-root call does not.
 */
#include "Classes/Core/Shell/ScreenFactory.h"

#include <QDebug>

ScreenFactory &ScreenFactory::shared()
{
    static ScreenFactory instance;
    return instance;
}

ScreenFactory::LoginScreen ScreenFactory::makeLoginScreen() const
{
    if (!_login) {
        qWarning().noquote() << "no login screen is installed";
        return {};
    }
    return _login();
}

ui::ViewController *ScreenFactory::makeAlertMessageList(int alertMessageType) const
{
    if (!_alertMessageList) {
        qWarning().noquote() << "no message list is installed";
        return nullptr;
    }
    return _alertMessageList(alertMessageType);
}

ui::ViewController *ScreenFactory::makeStockDetail(const QString &sName, const QString &sCode) const
{
    if (!_stockDetail) {
        qWarning().noquote() << "no stock screen is installed";
        return nullptr;
    }
    return _stockDetail(sName, sCode);
}

void ScreenFactory::setTabRootMaker(TabRoot tab, TabRootMaker maker)
{
    // at() throws std::out_of_range for a tab value outside the array's five slots, such as one
    // cast from an int, instead of writing past the end.
    _tabRoots.at(std::size_t(tab)) = std::move(maker);
}

ui::ViewController *ScreenFactory::makeTabRoot(TabRoot tab) const
{
    const TabRootMaker &maker = _tabRoots.at(std::size_t(tab));
    // An empty slot gives null quietly. The tab shell puts its own plain screen in its place.
    return maker ? maker() : nullptr;
}
