#include "Classes/Account/SavedHeadlinesScreen.h"

#include "Classes/Account/UserProfileStore.h"
#include "Classes/Headlines/HeadlineRowCell.h"
#include "Classes/Headlines/ArticlePagerScreen.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"

#include <QPointer>

namespace {

const QString kCell = QStringLiteral("cell");
const QColor kListBackground(30, 31, 43);
const QColor kCellBackground(32, 39, 65);
constexpr qreal kRowHeight = 130;
constexpr qreal kHeaderHeight = 10;

} // namespace

QVNMyFavoriesVC::QVNMyFavoriesVC(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
    setTableViewStyle(kTableViewStyleGrouped);
}

void QVNMyFavoriesVC::viewDidLoad()
{
    QVNBaseTableViewVC::viewDidLoad();
    setTitle(QStringLiteral("我的收藏"));
    setBackNavigationItem();
    tableView()->setBackgroundColor(kListBackground);
    loadDataSource();
}

void QVNMyFavoriesVC::loadDataSource()
{
    const QPointer<QVNMyFavoriesVC> weak(this);
    _load.set(QVNMineViewModel::shareViewModel().getMyCollectionNews().subscribe(
        [weak](const QList<QVNHeadLineNewsModel> &list) {
            if (!weak)
                return;
            weak->_headlines = list;
            weak->tableView()->reloadData();
        },
        // A failed request leaves the list empty.
        [](const rx::Error &) {}));
}

int QVNMyFavoriesVC::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_headlines.size());
}

ui::TableViewCell *QVNMyFavoriesVC::cellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath)
{
    auto *cell = table->dequeueReusableCell<QVNHeadLineSearchCell>(kCell);
    cell->setBackgroundColor(kCellBackground);
    if (indexPath.row >= 0 && indexPath.row < _headlines.size())
        cell->configureCell(_headlines.at(indexPath.row));
    return cell;
}

qreal QVNMyFavoriesVC::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kRowHeight;
}

qreal QVNMyFavoriesVC::heightForHeaderInSection(ui::TableView *, int)
{
    return kHeaderHeight;
}

void QVNMyFavoriesVC::didSelectRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= _headlines.size())
        return;
    const QVNHeadLineNewsModel &headline = _headlines.at(indexPath.row);
    auto *page = new QVNHeadLineWebVC();
    page->setTitle(headline.title);
    page->strNewsId = headline._id;
    if (ui::NavigationController *navigation = navigationController())
        navigation->pushViewController(page, true);
    else
        delete page;
}
