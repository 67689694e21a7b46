#include "Classes/Market/BlockMembersScreen.h"

QVNBlockComponentVC::QVNBlockComponentVC(QObject *parent)
    : QVNMarketSortedListVC(rankingHeader(), QStringLiteral("moreCell"), parent)
{
}

QVNBlockComponentVC::~QVNBlockComponentVC()
{
    dispose();
}

void QVNBlockComponentVC::viewDidLoad()
{
    QVNMarketSortedListVC::viewDidLoad();
    setBackNavigationItem();
    createSegmentView();
    // A push can carry the whole market: a reload must not measure thousands of rows.
    tableView()->setUniformRowHeights(true);
    _viewModel = std::make_unique<QVNBlockCompViewModel>(this);
    showLoadingView();
    bindSubscribers();
}

void QVNBlockComponentVC::bindSubscribers()
{
    dispose();
    if (!_viewModel)
        return;
    QPointer<QVNBlockComponentVC> weak(this);
    _blockComponentDisposable.set(_viewModel->getBlockComponentSignal().subscribe([weak](const QVNWebSocketMessage &m) {
        if (!weak)
            return;
        const QList<QVNBlockComponentModel> &blocks = m.data().RepDataBlockObjOutput;
        const QStringList codes = blocks.isEmpty() ? QStringList() : blocks.first().obj;
        weak->_viewModel->getDetailInfoByCodes(codes, weak->curMainSortType(), weak->curSortType());
        // Nothing will answer: the loading view must not stay up.
        if (codes.isEmpty())
            weak->hideLoadingView();
    }));
    _detailInfoDisposable.set(_viewModel->getDetailInfoSignal().subscribe([weak](const QVNWebSocketMessage &m) {
        if (!weak)
            return;
        weak->setRows(m.data().RepDataStkData);
        weak->hideLoadingView();
    }));
}

void QVNBlockComponentVC::dispose()
{
    _blockComponentDisposable.dispose();
    _detailInfoDisposable.dispose();
}

void QVNBlockComponentVC::loadDataSource()
{
    if (!_viewModel)
        return;
    _viewModel->cancelAllSubscribe();
    _viewModel->getBlockComponentByName(_blockName);
}

void QVNBlockComponentVC::viewWillAppear(bool animated)
{
    QVNMarketSortedListVC::viewWillAppear(animated);
    loadDataSource();
}

void QVNBlockComponentVC::viewWillDisappear(bool animated)
{
    QVNMarketSortedListVC::viewWillDisappear(animated);
    if (_viewModel)
        _viewModel->cancelOwnedSubscribes();
}

void QVNBlockComponentVC::didReceiveMemoryWarning()
{
    QVNMarketSortedListVC::didReceiveMemoryWarning();
    dispose();
    setRows({});
    QPointer<QVNBlockComponentVC> weak(this);
    bindSubscribersAfterMemoryWarning([weak] {
        if (weak)
            weak->bindSubscribers();
    });
}
