#include "Classes/Market/GainersScreen.h"

#include "Classes/Market/FiveMinuteGainersCell.h"
#include "Classes/Market/GainersCell.h"

namespace {

QVNMarketSortedListVC::SortHeader header(bool fiveMinutes)
{
    if (!fiveMinutes)
        return QVNMarketSortedListVC::rankingHeader();
    QVNMarketSortedListVC::SortHeader bar;
    bar.titles = {QStringLiteral("名称"), QStringLiteral("最新"), QStringLiteral("5分钟涨%"), QStringLiteral("涨幅%")};
    bar.images = {QString(), QVNSortHeaderState::kSortImage, QVNSortHeaderState::kSortDownImage,
                   QVNSortHeaderState::kSortImage};
    bar.background = QColor(68, 68, 68);
    bar.columns = {-1, 2, 4, 3};
    bar.selectedIndex = 2;
    bar.mainSortType = 4;
    return bar;
}

const QString kReuseIdentifier = QStringLiteral("moreCell");

} // namespace

QVNMoreZhangFuVC::QVNMoreZhangFuVC(QObject *parent)
    : QVNMoreZhangFuVC(false, parent)
{
}

QVNMoreZhangFuVC::QVNMoreZhangFuVC(bool fiveMinutes, QObject *parent)
    : QVNMarketSortedListVC(header(fiveMinutes), kReuseIdentifier, parent)
    , _fiveMinutes(fiveMinutes)
{
    setTitle(fiveMinutes ? QStringLiteral("5分钟涨幅") : QStringLiteral("涨跌幅"));
}

QVNMoreZhangFuVC::~QVNMoreZhangFuVC()
{
    dispose();
}

void QVNMoreZhangFuVC::viewDidLoad()
{
    QVNMarketSortedListVC::viewDidLoad();
    setBackNavigationItem();
    createSegmentView();
    addHeaderRefreshView();
    // A push can carry the whole market: a reload must not measure thousands of rows.
    tableView()->setUniformRowHeights(true);
    _viewModel = std::make_unique<QVNMoreZhangFuViewModel>(this);
    showLoadingView();
    bindSubscribers();
}

void QVNMoreZhangFuVC::bindSubscribers()
{
    dispose();
    if (!_viewModel)
        return;
    QPointer<QVNMoreZhangFuVC> weak(this);
    const auto signal = _fiveMinutes ? _viewModel->getAll5MinZhangFuSignal() : _viewModel->getAllZhangFuSignal();
    _allZhangfuDisposable.set(signal.subscribe([weak](const QVNWebSocketMessage &message) {
        if (!weak)
            return;
        weak->setRows(message.data().RepDataStkData, message.stockRowChanges.get());
        weak->hideLoadingView();
        weak->endRefresh();
    }));
}

void QVNMoreZhangFuVC::dispose()
{
    _allZhangfuDisposable.dispose();
}

void QVNMoreZhangFuVC::loadDataSource()
{
    if (!_viewModel)
        return;
    _viewModel->cancelAllSubscribe();
    if (_fiveMinutes)
        _viewModel->getAll5MinZhangFu(curMainSortType(), curSortType());
    else
        _viewModel->getAllZhangFu(curMainSortType(), curSortType());
}

void QVNMoreZhangFuVC::viewWillAppear(bool animated)
{
    QVNMarketSortedListVC::viewWillAppear(animated);
    loadDataSource();
}

void QVNMoreZhangFuVC::viewWillDisappear(bool animated)
{
    QVNMarketSortedListVC::viewWillDisappear(animated);
    if (_viewModel)
        _viewModel->cancelOwnedSubscribes();
}

void QVNMoreZhangFuVC::didReceiveMemoryWarning()
{
    QVNMarketSortedListVC::didReceiveMemoryWarning();
    dispose();
    setRows({});
    QPointer<QVNMoreZhangFuVC> weak(this);
    bindSubscribersAfterMemoryWarning([weak] {
        if (weak)
            weak->bindSubscribers();
    });
}

ui::TableViewCell *QVNMoreZhangFuVC::makeCell(const QString &reuseIdentifier)
{
    if (_fiveMinutes)
        return new QVNMore5MinZhangFuCell(reuseIdentifier);
    return new QVNMoreZhangFuCell(reuseIdentifier);
}

void QVNMoreZhangFuVC::configureRow(ui::TableViewCell *cell, int row)
{
    if (auto *five = qobject_cast<QVNMore5MinZhangFuCell *>(cell))
        five->configureCell(rows().at(row));
    else
        QVNMarketSortedListVC::configureRow(cell, row);
}
