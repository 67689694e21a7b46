#include "Classes/StockDetail/WatchListNewsScreen.h"

#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/StockDetail/StockNewsCell.h"
#include "Classes/WatchList/WatchListStore.h"
#include "Platform/UI/TableView.h"

namespace {
const QColor kRowBackground(32, 39, 65);
} // namespace

QVNPortifolioNewsVC::QVNPortifolioNewsVC(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
}

QVNPortifolioNewsVC::~QVNPortifolioNewsVC() = default;

void QVNPortifolioNewsVC::viewDidLoad()
{
    QVNBaseTableViewVC::viewDidLoad();
    setTitle(QStringLiteral("自选新闻"));
    setBackNavigationItem();
    tableView()->setAllowsSelection(false);
}

void QVNPortifolioNewsVC::viewWillLayoutSubviews()
{
    QVNBaseTableViewVC::viewWillLayoutSubviews();
    tableView()->setFrame(view()->bounds());
}

void QVNPortifolioNewsVC::viewDidAppear(bool animated)
{
    QVNBaseTableViewVC::viewDidAppear(animated);
    loadDataSource();
}

void QVNPortifolioNewsVC::viewWillDisappear(bool animated)
{
    QVNBaseTableViewVC::viewWillDisappear(animated);
    _newsSubscription.dispose();
    QVNPortifolioViewModel::cancelOwnedSubscribes(this);
}

void QVNPortifolioNewsVC::loadDataSource()
{
    QVNPortifolioViewModel &store = QVNPortifolioViewModel::shareViewmodel();
    QVNPortifolioViewModel::cancelAllSubscribe();
    // One subscription at a time: the subject is shared, so a second one would draw twice.
    _newsSubscription.dispose();
    const QPointer<QVNPortifolioNewsVC> weak(this);
    _newsSubscription.set(store.getPortifolioNewsByCodes(this).subscribe([weak](const QVNWebSocketMessage &message) {
        if (!weak || message.Err.value_or(0) != 0)
            return;
        const auto &groups = message.data().RepDataXinWenXinXiOutput;
        weak->_news = groups.isEmpty() ? QList<QVNGatewayStockNewsModel>() : groups.first().Data;
        ++weak->_replyCount;
        weak->tableView()->reloadData();
    }));
}

int QVNPortifolioNewsVC::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_news.size());
}

ui::TableViewCell *QVNPortifolioNewsVC::cellForRowAtIndexPath(ui::TableView *tableView,
                                                              const ui::IndexPath &indexPath)
{
    const QString id = QString::fromLatin1(QVNStockDetailNewsCell::kReuseIdentifier);
    auto *cell = tableView->dequeueReusableCell<QVNStockDetailNewsCell>(id);
    cell->setBackgroundColor(kRowBackground);
    if (indexPath.row >= 0 && indexPath.row < _news.size())
        cell->configureCell(_news.at(indexPath.row));
    return cell;
}

qreal QVNPortifolioNewsVC::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kRowHeight;
}
