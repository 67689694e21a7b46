#include "Classes/Headlines/WatchListHeadlinesScreen.h"

#include "Classes/Headlines/HeadlineRowCell.h"
#include "Platform/UI/TableView.h"

namespace {
const QColor kRowBackground(32, 39, 65);
const QString kCellId = QStringLiteral("cell");
} // namespace

QVNPortifolioHeadLineVC::QVNPortifolioHeadLineVC(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
}

QVNPortifolioHeadLineVC::~QVNPortifolioHeadLineVC() = default;

void QVNPortifolioHeadLineVC::viewDidLoad()
{
    QVNBaseTableViewVC::viewDidLoad();
    setTitle(QStringLiteral("自选头条"));
    setBackNavigationItem();
    tableView()->setAllowsSelection(false);
    loadDataSource();
}

void QVNPortifolioHeadLineVC::viewWillLayoutSubviews()
{
    QVNBaseTableViewVC::viewWillLayoutSubviews();
    tableView()->setFrame(view()->bounds());
}

void QVNPortifolioHeadLineVC::loadDataSource()
{
    const QPointer<QVNPortifolioHeadLineVC> weak(this);
    _request.set(_viewModel.getPortiNewsList().subscribe(
        [weak](const QList<QVNHeadLineNewsModel> &headlines) {
            if (!weak)
                return;
            weak->_headlines = headlines;
            ++weak->_replyCount;
            weak->tableView()->reloadData();
        },
        [](const rx::Error &) {}));
}

int QVNPortifolioHeadLineVC::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_headlines.size());
}

ui::TableViewCell *QVNPortifolioHeadLineVC::cellForRowAtIndexPath(ui::TableView *tableView,
                                                                  const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<QVNHeadLineSearchCell>(kCellId);
    cell->setBackgroundColor(kRowBackground);
    if (indexPath.row >= 0 && indexPath.row < _headlines.size())
        cell->configureCell(_headlines.at(indexPath.row));
    return cell;
}

qreal QVNPortifolioHeadLineVC::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kRowHeight;
}
