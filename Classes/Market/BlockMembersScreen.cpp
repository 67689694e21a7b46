/*
 * Shows the member stocks of the block named by setBlockName, in two steps chained through reply
 * signals. loadDataSource asks for the members by name, and each member reply triggers a quote
 * request for the first block's codes in the header's current sort. Quote replies replace the rows
 * and close the loading view. Subscriptions are bound once the view loads, dropped in the
 * destructor and on a memory warning, and bound again afterwards.
 */
#include "Classes/Market/BlockMembersScreen.h"
#include "Platform/Reactive/Guard.h"

namespace market {

BlockMembersScreen::BlockMembersScreen(QObject *parent)
    : SortedListScreen(rankingHeader(), QStringLiteral("moreCell"), parent)
{
}

BlockMembersScreen::~BlockMembersScreen()
{
    // Ends both subscriptions in the destructor body, before the request model and the other
    // members are destroyed.
    dispose();
}

void BlockMembersScreen::viewDidLoad()
{
    SortedListScreen::viewDidLoad();
    setBackNavigationItem();
    createSegmentView();
    // A push can carry the whole market: a reload must not measure thousands of rows.
    tableView()->setUniformRowHeights(true);
    _viewModel = std::make_unique<BlockMembersRequests>(this);
    showLoadingView();
    bindSubscribers();
}

void BlockMembersScreen::bindSubscribers()
{
    // Clearing first lets a rebind after a memory warning replace the existing subscriptions
    // rather than add to them.
    dispose();
    if (!_viewModel)
        return;
    _blockComponentDisposable.set(_viewModel->getBlockComponentSignal().subscribe(
        reactive::guard(this, [this](const core::realtime::MarketReplyRecord &m) {
            const QList<core::realtime::BlockMembersRecord> &blocks = m.data().RepDataBlockObjOutput;
            // Only the first block of the reply is used; a reply with no blocks counts as no
            // codes.
            const QStringList codes = blocks.isEmpty() ? QStringList() : blocks.first().obj;
            _viewModel->getDetailInfoByCodes(codes, curMainSortType(), curSortType());
            // Nothing will answer: the loading view must not stay up.
            if (codes.isEmpty())
                hideLoadingView();
        })));
    _detailInfoDisposable.set(_viewModel->getDetailInfoSignal().subscribe(
        reactive::guard(this, [this](const core::realtime::MarketReplyRecord &m) {
            setRows(m.data().RepDataStkData);
            hideLoadingView();
        })));
}

void BlockMembersScreen::dispose()
{
    _blockComponentDisposable.dispose();
    _detailInfoDisposable.dispose();
}

void BlockMembersScreen::loadDataSource()
{
    if (!_viewModel)
        return;
    // Both ids are cancelled before the member request, so each appearance restarts the chain from
    // the block name.
    _viewModel->cancelAllSubscribe();
    _viewModel->getBlockComponentByName(_blockName);
}

void BlockMembersScreen::viewWillAppear(bool animated)
{
    SortedListScreen::viewWillAppear(animated);
    loadDataSource();
}

void BlockMembersScreen::viewWillDisappear(bool animated)
{
    SortedListScreen::viewWillDisappear(animated);
    if (_viewModel)
        _viewModel->cancelOwnedSubscribes();
}

void BlockMembersScreen::didReceiveMemoryWarning()
{
    SortedListScreen::didReceiveMemoryWarning();
    dispose();
    setRows({});
    bindSubscribersAfterMemoryWarning(reactive::guard(this, [this] {
        bindSubscribers();
    }));
}

} // namespace market
