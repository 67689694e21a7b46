/*
 * US market page on QVNMarketBaseVC, built like the Hong Kong page: three quote sections with two
 * decimals, a three-index header added after the base viewDidLoad, and a "US" market-list request
 * on each load that reloads the table when answered.
 */
#include "Classes/Market/QVNMarketUSVC.h"

#include "Classes/Market/QVNGlobalMarketBlockVC.h"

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
    // A running pull-to-refresh is ended first; the table reload follows only when the request
    // answers, and only while the page still exists.
    endRefresh();
    QVNMarketBaseVC::loadDataSource();
    QPointer<QVNMarketUSVC> weak(this);
    requestMarketLists(kMarket, [weak](const QVariantMap &) {
        if (weak)
            weak->tableView()->reloadData();
    });
}

void QVNMarketUSVC::sectionViewMoreButtonClickAtIndex(int section)
{
    // Valid indices are 0 to 2 for the three sections; for example 3 returns without pushing a
    // QVNGlobalMarketBlockVC.
    if (section < 0 || section >= quoteSections().size())
        return;
    auto *list = new QVNGlobalMarketBlockVC();
    list->setKey(quoteSections().at(section).key);
    list->setTitle(quoteSections().at(section).title);
    push(list);
}
