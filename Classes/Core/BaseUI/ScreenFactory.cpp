#include "Classes/Core/BaseUI/ScreenFactory.h"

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

ui::ViewController *ScreenFactory::makeStockPager(const QVariantList &stockModels, qint64 currentIndex,
                                                  int stockModelType, int marketType) const
{
    if (!_stockPager) {
        qWarning().noquote() << "no stock pager is installed";
        return nullptr;
    }
    return _stockPager(stockModels, currentIndex, stockModelType, marketType);
}

ui::ViewController *ScreenFactory::makeIndexDetail(const QString &sName, const QString &sCode) const
{
    if (!_indexDetail) {
        qWarning().noquote() << "no index screen is installed";
        return nullptr;
    }
    return _indexDetail(sName, sCode);
}

void ScreenFactory::setTabRootMaker(TabRoot tab, TabRootMaker maker)
{
    _tabRoots.at(std::size_t(tab)) = std::move(maker);
}

ui::ViewController *ScreenFactory::makeTabRoot(TabRoot tab) const
{
    const TabRootMaker &maker = _tabRoots.at(std::size_t(tab));
    return maker ? maker() : nullptr;
}
