/*
 * Hong Kong market page on QVNMarketBaseVC: the constructor sets two quote sections shown with
 * three decimals, viewDidLoad adds a three-index header once the base has loaded, and each load
 * requests the "HK" market lists and reloads the table when they answer.
 */
#include "Classes/Market/QVNMarketHKVC.h"

#include "Classes/Market/QVNGlobalMarketBlockVC.h"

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
    endRefresh();
    QVNMarketBaseVC::loadDataSource();
    // The callback holds only a guarded pointer, so an answer that arrives after the page is
    // destroyed does nothing.
    QPointer<QVNMarketHKVC> weak(this);
    requestMarketLists(kMarket, [weak](const QVariantMap &) {
        if (weak)
            weak->tableView()->reloadData();
    });
}

void QVNMarketHKVC::sectionViewMoreButtonClickAtIndex(int section)
{
    // Only indices 0 and 1 reach the push; anything else returns without pushing.
    if (section < 0 || section >= quoteSections().size())
        return;
    auto *list = new QVNGlobalMarketBlockVC();
    list->setKey(quoteSections().at(section).key);
    list->setTitle(quoteSections().at(section).title);
    push(list);
}
