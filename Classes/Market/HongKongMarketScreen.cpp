#include "Classes/Market/HongKongMarketScreen.h"

namespace {

const QString kMarket = QStringLiteral("HK");
constexpr int kDecimals = 3;

} // namespace

QVNMarketHKVC::QVNMarketHKVC(QObject *parent)
    : QVNMarketBaseVC(parent)
{
    setQuoteSections({{QStringLiteral("恒指成份"), QStringLiteral("HSI")}, {QStringLiteral("AH 股"), QStringLiteral("AH")}},
                     kDecimals);
}

void QVNMarketHKVC::viewDidLoad()
{
    QVNMarketBaseVC::viewDidLoad();
    addIndexView();
}

void QVNMarketHKVC::addIndexView()
{
    initIndexViewWithCodes({QStringLiteral("HKHSI"), QStringLiteral("HKHSCEI"), QStringLiteral("HKHSCCI")},
                           {QStringLiteral("恒生指数"), QStringLiteral("国企指数"), QStringLiteral("红筹指数")});
}

void QVNMarketHKVC::loadDataSource()
{
    loadMarketPage(kMarket);
}

void QVNMarketHKVC::sectionViewMoreButtonClickAtIndex(int section)
{
    openFullListOfSection(section);
}
