/*
 * Shows a full-market ranking in one of two modes fixed at construction: by a chosen column, or by
 * five-minute change with its own header and cell type. Rows come only from the bound reply
 * signal, which replaces the rows, closes the loading view and ends the header refresh.
 * loadDataSource runs on each appearance; it cancels both rankings and sends the one for this mode
 * in the header's current sort. Disappearing cancels only what this screen still owns.
 */
#include "Classes/Market/GainersScreen.h"

#include "Classes/Market/FiveMinuteGainersCell.h"
#include "Classes/Market/GainersCell.h"
#include "Platform/Reactive/Guard.h"

namespace market {

namespace {

SortedListScreen::SortHeader gainersHeader(bool fiveMinutes)
{
    if (!fiveMinutes)
        return SortedListScreen::rankingHeader();
    SortedListScreen::SortHeader bar;
    bar.titles = {QStringLiteral("名称"), QStringLiteral("最新"), QStringLiteral("5分钟涨%"), QStringLiteral("涨幅%")};
    bar.images = {QString(), SortHeaderState::kSortImage, SortHeaderState::kSortDownImage,
                   SortHeaderState::kSortImage};
    bar.background = QColor(68, 68, 68);
    // Each header column maps to a sort code, and the name column to none (-1). The five-minute
    // column (index 2, code 4) starts selected, which matches mainSortType.
    bar.columns = {-1, 2, 4, 3};
    bar.selectedIndex = 2;
    bar.mainSortType = 4;
    return bar;
}

const QString kReuseIdentifier = QStringLiteral("moreCell");

} // namespace

GainersScreen::GainersScreen(QObject *parent)
    : GainersScreen(false, parent)
{
}

GainersScreen::GainersScreen(bool fiveMinutes, QObject *parent)
    : SortedListScreen(gainersHeader(fiveMinutes), kReuseIdentifier, parent)
    , _fiveMinutes(fiveMinutes)
{
    setTitle(fiveMinutes ? QStringLiteral("5分钟涨幅") : QStringLiteral("涨跌幅"));
}

GainersScreen::~GainersScreen()
{
    // Subscriptions end in the destructor body, while the request model still exists.
    dispose();
}

void GainersScreen::viewDidLoad()
{
    SortedListScreen::viewDidLoad();
    setBackNavigationItem();
    createSegmentView();
    addHeaderRefreshView();
    // A push can carry the whole market: a reload must not measure thousands of rows.
    tableView()->setUniformRowHeights(true);
    _viewModel = std::make_unique<GainersRequests>(this);
    showLoadingView();
    bindSubscribers();
}

void GainersScreen::bindSubscribers()
{
    dispose();
    if (!_viewModel)
        return;
    const auto signal = _fiveMinutes ? _viewModel->getAll5MinZhangFuSignal() : _viewModel->getAllZhangFuSignal();
    _allZhangfuDisposable.set(signal.subscribe(reactive::guard(this, [this](const core::realtime::MarketReplyRecord &message) {
        setRows(message.data().RepDataStkData, message.stockRowChanges.get());
        hideLoadingView();
        endRefresh();
    })));
}

void GainersScreen::dispose()
{
    _allZhangfuDisposable.dispose();
}

void GainersScreen::loadDataSource()
{
    if (!_viewModel)
        return;
    // Both ids are cancelled whatever the mode, before the request for this mode goes out.
    _viewModel->cancelAllSubscribe();
    if (_fiveMinutes)
        _viewModel->getAll5MinZhangFu(curMainSortType(), curSortType());
    else
        _viewModel->getAllZhangFu(curMainSortType(), curSortType());
}

void GainersScreen::viewWillAppear(bool animated)
{
    SortedListScreen::viewWillAppear(animated);
    loadDataSource();
}

void GainersScreen::viewWillDisappear(bool animated)
{
    SortedListScreen::viewWillDisappear(animated);
    if (_viewModel)
        _viewModel->cancelOwnedSubscribes();
}

void GainersScreen::didReceiveMemoryWarning()
{
    SortedListScreen::didReceiveMemoryWarning();
    dispose();
    setRows({});
    // Rows are cleared now, and the subscriptions are bound again later through
    // bindSubscribersAfterMemoryWarning, which receives a callback wrapped in reactive::guard with
    // this screen.
    bindSubscribersAfterMemoryWarning(reactive::guard(this, [this] {
        bindSubscribers();
    }));
}

ui::TableViewCell *GainersScreen::makeCell(const QString &reuseIdentifier)
{
    if (_fiveMinutes)
        return new FiveMinuteGainersCell(reuseIdentifier);
    return new GainersCell(reuseIdentifier);
}

void GainersScreen::configureRow(ui::TableViewCell *cell, int row)
{
    // Five-minute cells are filled here with the row's record; every other cell goes to the base's
    // configureRow.
    if (auto *five = qobject_cast<FiveMinuteGainersCell *>(cell))
        five->configureCell(rows().at(row));
    else
        SortedListScreen::configureRow(cell, row);
}

} // namespace market
