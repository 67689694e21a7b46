#include "Classes/Market/UsMarketScreen.h"

namespace market {

namespace {

const QString kUsMarket = QStringLiteral("US");
constexpr int kUsDecimals = 2;

} // namespace

UsMarketScreen::UsMarketScreen(QObject *parent)
    : MarketPageScreen(parent)
{
    setQuoteSections({{QStringLiteral("中概股"), QStringLiteral("CN")},
                      {QStringLiteral("美股科技股"), QStringLiteral("TECH")},
                      {QStringLiteral("道指成份股"), QStringLiteral("DJ")}},
                     kUsDecimals);
}

void UsMarketScreen::viewDidLoad()
{
    MarketPageScreen::viewDidLoad();
    addIndexView();
}

void UsMarketScreen::addIndexView()
{
    initIndexViewWithCodes({QStringLiteral("IXDJIA"), QStringLiteral("IXNDX"), QStringLiteral("IXSPX")},
                           {QStringLiteral("道琼斯"), QStringLiteral("纳斯达克"), QStringLiteral("标普50")});
}

void UsMarketScreen::loadDataSource()
{
    loadMarketPage(kUsMarket);
}

void UsMarketScreen::sectionViewMoreButtonClickAtIndex(int section)
{
    openFullListOfSection(section);
}

} // namespace market
