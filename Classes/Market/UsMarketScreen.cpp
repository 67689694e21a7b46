#include "Classes/Market/UsMarketScreen.h"

namespace {

const QString kMarket = QStringLiteral("US");
constexpr int kDecimals = 2;

} // namespace

QVNMarketUSVC::QVNMarketUSVC(QObject *parent)
    : QVNMarketBaseVC(parent)
{
    setQuoteSections({{QStringLiteral("中概股"), QStringLiteral("CN")},
                      {QStringLiteral("美股科技股"), QStringLiteral("TECH")},
                      {QStringLiteral("道指成份股"), QStringLiteral("DJ")}},
                     kDecimals);
}

void QVNMarketUSVC::viewDidLoad()
{
    QVNMarketBaseVC::viewDidLoad();
    addIndexView();
}

void QVNMarketUSVC::addIndexView()
{
    initIndexViewWithCodes({QStringLiteral("IXDJIA"), QStringLiteral("IXNDX"), QStringLiteral("IXSPX")},
                           {QStringLiteral("道琼斯"), QStringLiteral("纳斯达克"), QStringLiteral("标普50")});
}

void QVNMarketUSVC::loadDataSource()
{
    loadMarketPage(kMarket);
}

void QVNMarketUSVC::sectionViewMoreButtonClickAtIndex(int section)
{
    openFullListOfSection(section);
}
