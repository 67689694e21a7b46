#include "Classes/Market/HongKongMarketScreen.h"

namespace market {

namespace {

const QString kHongKongMarket = QStringLiteral("HK");
constexpr int kHongKongDecimals = 3;

} // namespace

HongKongMarketScreen::HongKongMarketScreen(QObject *parent)
    : MarketPageScreen(parent)
{
    setQuoteSections({{QStringLiteral("恒指成份"), QStringLiteral("HSI")}, {QStringLiteral("AH 股"), QStringLiteral("AH")}},
                     kHongKongDecimals);
}

void HongKongMarketScreen::viewDidLoad()
{
    MarketPageScreen::viewDidLoad();
    addIndexView();
}

void HongKongMarketScreen::addIndexView()
{
    initIndexViewWithCodes({QStringLiteral("HKHSI"), QStringLiteral("HKHSCEI"), QStringLiteral("HKHSCCI")},
                           {QStringLiteral("恒生指数"), QStringLiteral("国企指数"), QStringLiteral("红筹指数")});
}

void HongKongMarketScreen::loadDataSource()
{
    loadMarketPage(kHongKongMarket);
}

void HongKongMarketScreen::sectionViewMoreButtonClickAtIndex(int section)
{
    openFullListOfSection(section);
}

} // namespace market
