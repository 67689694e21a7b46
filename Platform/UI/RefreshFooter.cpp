/*
 * Places the load-more strip below the content, or at the bottom of the visible area when the
 * content is shorter. The pull is measured from the bottom edge of what is visible. While
 * refreshing, the bottom inset grows by the strip's height plus any gap between the content and
 * the strip, and the view scrolls to the end. _insetAdded remembers that amount, so hideRefreshing
 * removes exactly it.
 */
#include "Platform/UI/RefreshFooter.h"

#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Style.h"

namespace ui {

namespace {
const QString kFooterPullText = QStringLiteral("上拉加载更多");
const QString kFooterReleaseText = QStringLiteral("释放加载更多");
const QString kFooterLoadingText = QStringLiteral("正在加载...");
const QString kNoMoreText = QStringLiteral("没有更多数据了");
} // namespace

RefreshFooter::RefreshFooter(ScrollView *scrollView)
    : RefreshControl(scrollView, style::kRefreshFooterHeight)
{
    setTitle(kFooterPullText, State::Idle);
    setTitle(kFooterReleaseText, State::Pulling);
    setTitle(kFooterLoadingText, State::Refreshing);
    setTitle(kNoMoreText, State::NoMoreData);
    place();
}

void RefreshFooter::endRefreshingWithNoMoreData()
{
    endRefreshing();
    // endRefreshing first returns to Idle, which stops the spinner. When the footer was not
    // refreshing it does nothing, and the state still becomes NoMoreData.
    setState(State::NoMoreData);
}

void RefreshFooter::resetNoMoreData()
{
    if (state() == State::NoMoreData)
        setState(State::Idle);
}

qreal RefreshFooter::restingTop() const
{
    const ScrollView *scroll = scrollView();
    // restingBottom leaves out the inset this footer added, so the strip does not move while
    // refreshing.
    const qreal visibleHeight = scroll->bounds().height() - scroll->contentInset().top() - restingBottom();
    // With 600 bounds, zero insets and 400 of content, visibleHeight is 600, so the strip rests at
    // 600.
    return qMax(scroll->contentSize().height(), visibleHeight);
}

qreal RefreshFooter::restingBottom() const
{
    return scrollView()->contentInset().bottom() - _insetAdded;
}

qreal RefreshFooter::pulledDistance() const
{
    const ScrollView *scroll = scrollView();
    const qreal visibleBottom = scroll->contentOffset().y() + scroll->bounds().height() - restingBottom();
    // The result is positive once the visible bottom passes the strip's resting top.
    return visibleBottom - restingTop();
}

void RefreshFooter::place()
{
    if (ScrollView *scroll = scrollView())
        setFrame(0, restingTop(), scroll->bounds().width(), style::kRefreshFooterHeight);
}

void RefreshFooter::showRefreshing()
{
    ScrollView *scroll = scrollView();
    // The extra is the gap below short content: 600 − 400 = 200. It is zero when the content fills
    // the view.
    const qreal extra = restingTop() - scroll->contentSize().height();
    QMarginsF inset = scroll->contentInset();
    _insetAdded = style::kRefreshFooterHeight + extra;
    inset.setBottom(inset.bottom() + _insetAdded);
    scroll->setContentInset(inset);
    scroll->setContentOffset(QPointF(scroll->contentOffset().x(), scroll->maximumContentOffset().y()), true);
}

void RefreshFooter::hideRefreshing()
{
    ScrollView *scroll = scrollView();
    QMarginsF inset = scroll->contentInset();
    inset.setBottom(inset.bottom() - _insetAdded);
    _insetAdded = 0;
    scroll->setContentInset(inset);
    const qreal high = scroll->maximumContentOffset().y();
    // The view scrolls back only when the offset is past the new maximum and the user is not
    // dragging.
    if (scroll->contentOffset().y() > high && !scroll->isDragging())
        scroll->setContentOffset(QPointF(scroll->contentOffset().x(), high), true);
}

} // namespace ui
