/*
 * Keeps the pull-to-refresh strip just above the content's origin. The pull is measured as how far
 * the offset goes above the resting top inset. Refreshing adds the strip's height to the top inset
 * and scrolls it into view. Hiding subtracts the same remembered amount.
 */
#include "Platform/UI/RefreshHeader.h"

#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Style.h"

namespace ui {

namespace {
const QString kHeaderPullText = QStringLiteral("下拉刷新");
const QString kHeaderReleaseText = QStringLiteral("释放刷新");
const QString kHeaderRefreshingText = QStringLiteral("正在刷新...");
} // namespace

RefreshHeader::RefreshHeader(ScrollView *scrollView)
    : RefreshControl(scrollView, style::kRefreshHeaderHeight)
{
    setTitle(kHeaderPullText, State::Idle);
    setTitle(kHeaderReleaseText, State::Pulling);
    setTitle(kHeaderRefreshingText, State::Refreshing);
    place();
}

qreal RefreshHeader::pulledDistance() const
{
    const ScrollView *scroll = scrollView();
    // The inset this header added is left out, so the pull distance does not jump while
    // refreshing. With an inset of 0 and an offset of −70, the pull is 70.
    const qreal restingTop = scroll->contentInset().top() - _insetAdded;
    return -(scroll->contentOffset().y() + restingTop);
}

void RefreshHeader::place()
{
    if (ScrollView *scroll = scrollView())
        setFrame(0, -style::kRefreshHeaderHeight, scroll->bounds().width(), style::kRefreshHeaderHeight);
}

void RefreshHeader::showRefreshing()
{
    ScrollView *scroll = scrollView();
    QMarginsF inset = scroll->contentInset();
    _insetAdded = style::kRefreshHeaderHeight;
    inset.setTop(inset.top() + _insetAdded);
    scroll->setContentInset(inset);
    scroll->setContentOffset(QPointF(scroll->contentOffset().x(), -inset.top()), true);
}

void RefreshHeader::hideRefreshing()
{
    ScrollView *scroll = scrollView();
    QMarginsF inset = scroll->contentInset();
    inset.setTop(inset.top() - _insetAdded);
    _insetAdded = 0;
    scroll->setContentInset(inset);
    // The view scrolls back only when the content shows above the new top inset and the user is
    // not dragging.
    if (scroll->contentOffset().y() < -inset.top() && !scroll->isDragging())
        scroll->setContentOffset(QPointF(scroll->contentOffset().x(), -inset.top()), true);
}

} // namespace ui
