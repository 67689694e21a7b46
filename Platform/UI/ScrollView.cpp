#include "Platform/UI/ScrollView.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/RefreshFooter.h"
#include "Platform/UI/RefreshHeader.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/TouchDispatcher.h"
#include "Platform/UI/Units.h"

#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace ui {

namespace {


qreal clampAxis(qreal value, qreal low, qreal high)
{
    return qMax(low, qMin(value, high));
}

} // namespace

ScrollView::ScrollView(QWidget *parent)
    : View(parent)
{
    TouchDispatcher::install();
    setClipsToBounds(true); // the content shows only inside, as on the phone
}

ScrollView::~ScrollView()
{
    if (_motion)
        _motion->stop();
}

void ScrollView::setContentSize(const QSizeF &size)
{
    if (size == _contentSize)
        return;
    _contentSize = size;
    _contentSizeChanges.sendNext(size);
}

void ScrollView::setContentOffset(const QPointF &offset, bool animated)
{
    stopMotion();
    ++_offsetGeneration;
    if (!animated && Animation::isRecording()) {
        // Read at once, drawn on the way (the animation moves what is drawn from where it stands).
        Animation::recordOffset(this, _offset, offset);
        const QPointF before = contentOffset();
        _modelOffset = offset;
        if (offset != before)
            _didScroll.sendNext(offset);
        return;
    }
    const QPointF told = contentOffset();
    _modelOffset.reset();
    if (animated && !Animation::instant() && offset != _offset)
        moveTo(offset, style::kScrollAnimationDuration, false);
    else if (offset != _offset)
        applyOffset(offset);
    else if (offset != told)
        _didScroll.sendNext(offset); // drawn here already, but another offset was told
}

void ScrollView::setContentInset(const QMarginsF &inset)
{
    _inset = inset;
}

QPointF ScrollView::minimumContentOffset() const
{
    return {-_inset.left(), -_inset.top()};
}

QPointF ScrollView::maximumContentOffset() const
{
    settlePendingChanges();
    const QPointF low = minimumContentOffset();
    const QSizeF size = bounds().size();
    return {qMax(low.x(), _contentSize.width() + _inset.right() - size.width()),
            qMax(low.y(), _contentSize.height() + _inset.bottom() - size.height())};
}

void ScrollView::setScrollEnabled(bool enabled)
{
    _scrollEnabled = enabled;
}

bool ScrollView::isDecelerating() const
{
    return _decelerating;
}

RefreshHeader *ScrollView::refreshHeader() const
{
    return findChild<RefreshHeader *>(QString(), Qt::FindDirectChildrenOnly);
}

RefreshFooter *ScrollView::refreshFooter() const
{
    return findChild<RefreshFooter *>(QString(), Qt::FindDirectChildrenOnly);
}

bool ScrollView::canScrollHorizontally() const
{
    settlePendingChanges();
    return _scrollEnabled
        && (_alwaysBounceHorizontal || _contentSize.width() + _inset.left() + _inset.right() > bounds().width());
}

bool ScrollView::canScrollVertically() const
{
    settlePendingChanges();
    return _scrollEnabled
        && (_alwaysBounceVertical || _contentSize.height() + _inset.top() + _inset.bottom() > bounds().height());
}

void ScrollView::wheelEvent(QWheelEvent *event)
{
    if (!_scrollEnabled || (event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    QPointF delta = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / kWheelNotch * style::kWheelStep
                                                  : QPointF(event->pixelDelta());
    if (!canScrollVertically() && canScrollHorizontally() && qFuzzyIsNull(delta.x()))
        delta = QPointF(delta.y(), 0);
    const QPointF low = minimumContentOffset();
    const QPointF high = maximumContentOffset();
    QPointF target = _offset;
    if (_paging) {
        const QSizeF page = bounds().size();
        if (canScrollHorizontally() && !qFuzzyIsNull(delta.x()) && page.width() > 0)
            target.setX(std::round(_offset.x() / page.width() - (delta.x() > 0 ? 1 : -1)) * page.width());
        if (canScrollVertically() && !qFuzzyIsNull(delta.y()) && page.height() > 0)
            target.setY(std::round(_offset.y() / page.height() - (delta.y() > 0 ? 1 : -1)) * page.height());
    } else {
        if (canScrollHorizontally())
            target.setX(_offset.x() - delta.x());
        if (canScrollVertically())
            target.setY(_offset.y() - delta.y());
    }
    target = QPointF(clampAxis(target.x(), low.x(), high.x()), clampAxis(target.y(), low.y(), high.y()));
    if (target == _offset) {
        event->ignore(); // let an outer scroll view have it
        return;
    }
    event->accept();
    setContentOffset(target, _paging);
}

void ScrollView::beginDrag(const QPointF &globalPos, qint64 timestamp)
{
    stopMotion();
    ++_offsetGeneration;
    _modelOffset.reset(); // the finger takes the content where it is drawn
    _dragging = true;
    _dragStartGlobal = globalPos;
    _dragStartOffset = _offset;
    _samples = {{timestamp, _offset}};
    _willBeginDragging.sendNext(reactive::Unit{});
}

void ScrollView::dragTo(const QPointF &globalPos, qint64 timestamp)
{
    if (!_dragging)
        return;
    const QPointF target = clampDuringDrag(_dragStartOffset - (globalPos - _dragStartGlobal));
    _samples.append({timestamp, target});
    while (_samples.size() > 2 && _samples.first().time < timestamp - style::kVelocityWindowMs)
        _samples.removeFirst();
    applyOffset(target);
}

void ScrollView::endDrag()
{
    if (!_dragging)
        return;
    _dragging = false;
    QPointF velocity;
    if (!Animation::instant() && _samples.size() >= 2) {
        const qreal seconds = (_samples.last().time - _samples.first().time) / kMsPerSecond;
        if (seconds > 0)
            velocity = (_samples.last().offset - _samples.first().offset) / seconds;
    }
    _samples.clear();

    QPointer<ScrollView> self(this);
    const bool willDecelerate = restingOffset(velocity) != _offset;
    _didEndDragging.sendNext(willDecelerate);
    if (!self || (_motion && _motion->state() != QAbstractAnimation::Stopped))
        return; // a listener has moved the content already
    const QPointF target = restingOffset(velocity);
    if (target == _offset) {
        if (willDecelerate)
            _didEndDecelerating.sendNext(reactive::Unit{});
        return;
    }
    moveTo(target, style::kDecelerationDuration, true);
}

bool ScrollView::stopMotion()
{
    _decelerating = false;
    if (!_motion || _motion->state() == QAbstractAnimation::Stopped) // paused: held by a manual clock
        return false;
    _motion->stop(); // deletes it; no end event is sent for an interrupted motion
    return true;
}

void ScrollView::applyOffset(const QPointF &offset, bool notify)
{
    if (offset == _offset)
        return;
    const QList<QWidget *> children = subviews();
    for (QWidget *child : children) {
        if (auto *view = qobject_cast<View *>(child))
            view->_frame = view->frame(); // in content coordinates, read with the old offset
    }
    const QPoint shift = (offset - _offset).toPoint();
    _offset = offset;
    for (QWidget *child : children) {
        if (auto *view = qobject_cast<View *>(child))
            view->applyFrame();
        else
            child->move(child->pos() - shift);
    }
    QPointer<ScrollView> self(this);
    contentOffsetDidChange();
    if (self && notify)
        _didScroll.sendNext(offset);
}

void ScrollView::moveTo(const QPointF &target, qreal duration, bool decelerating)
{
    if (Animation::instant()) {
        _decelerating = decelerating;
        QPointer<ScrollView> self(this);
        applyOffset(target);
        if (!self)
            return;
        _decelerating = false;
        if (decelerating)
            _didEndDecelerating.sendNext(reactive::Unit{});
        else
            _didEndScrollingAnimation.sendNext(reactive::Unit{});
        return;
    }
    stopMotion();
    auto *motion = new QVariantAnimation(this);
    motion->setStartValue(_offset);
    motion->setEndValue(target);
    motion->setDuration(qMax(1, qRound(duration * kMsPerSecond)));
    motion->setEasingCurve(decelerating ? QEasingCurve::OutCubic : QEasingCurve::InOutQuad);
    connect(motion, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyOffset(value.toPointF()); });
    connect(motion, &QVariantAnimation::finished, this, [this, decelerating] {
        _decelerating = false;
        if (decelerating)
            _didEndDecelerating.sendNext(reactive::Unit{});
        else
            _didEndScrollingAnimation.sendNext(reactive::Unit{});
    });
    _decelerating = decelerating;
    _motion = motion;
    Animation::start(motion, this);
}

QPointF ScrollView::restingOffset(const QPointF &velocity) const
{
    const QPointF low = minimumContentOffset();
    const QPointF high = maximumContentOffset();
    const QSizeF page = bounds().size();
    const auto settle = [this](qreal offset, qreal start, qreal speed, qreal pageSize, qreal lo, qreal hi,
                               bool scrollable) {
        if (!scrollable)
            return offset;
        if (_paging && pageSize > 0) {
            const qreal startPage = std::round(start / pageSize);
            qreal target = std::round(offset / pageSize);
            if (std::abs(speed) > style::kPagingFlickVelocity)
                target = startPage + (speed > 0 ? 1 : -1);
            target = clampAxis(target, startPage - 1, startPage + 1);
            return clampAxis(target * pageSize, lo, hi);
        }
        return clampAxis(offset + speed * style::kMomentumSeconds, lo, hi);
    };
    return {settle(_offset.x(), _dragStartOffset.x(), velocity.x(), page.width(), low.x(), high.x(),
                   canScrollHorizontally()),
            settle(_offset.y(), _dragStartOffset.y(), velocity.y(), page.height(), low.y(), high.y(),
                   canScrollVertically())};
}

QPointF ScrollView::clampDuringDrag(const QPointF &offset) const
{
    const QPointF low = minimumContentOffset();
    const QPointF high = maximumContentOffset();
    const QSizeF size = bounds().size();
    const auto axis = [this](qreal value, qreal start, qreal lo, qreal hi, qreal extent, bool scrollable) {
        if (!scrollable)
            return start;
        const qreal over = _bounces ? extent * style::kMaxOverscrollRatio : 0;
        return clampAxis(value, lo - over, hi + over);
    };
    return {axis(offset.x(), _dragStartOffset.x(), low.x(), high.x(), size.width(), canScrollHorizontally()),
            axis(offset.y(), _dragStartOffset.y(), low.y(), high.y(), size.height(), canScrollVertically())};
}

} // namespace ui
