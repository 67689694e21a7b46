#include "Platform/UI/ScrollView.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/RefreshFooter.h"
#include "Platform/UI/RefreshHeader.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/TouchDispatcher.h"
#include "Platform/UI/Units.h"

#include <QApplication>
#include <QInputMethod>
#include <QTransform>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace ui {

namespace {


// Partial notches that add up to one, whatever their rounding.
constexpr qreal kNotchSlack = 0.01;
qreal clampAxis(qreal value, qreal low, qreal high)
{
    return qMax(low, qMin(value, high));
}

// Qt tells the platform where the focused widget stands only when that widget itself moves
// (QWidgetPrivate::updateWidgetTransform), not when content around it does: a text field or
// view carried by the content tells it here, so the input method's candidate list follows
// the caret.
void tellInputMethodOfMovedFocus(const QWidget *content)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !content->isAncestorOf(focus))
        return;
    QTransform transform;
    const QPoint origin = focus->mapTo(focus->window(), QPoint(0, 0));
    transform.translate(origin.x(), origin.y());
    QInputMethod *method = QGuiApplication::inputMethod();
    method->setInputItemTransform(transform);
    method->setInputItemRectangle(focus->rect());
    method->update(Qt::ImCursorRectangle | Qt::ImAnchorRectangle | Qt::ImInputItemClipRectangle);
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
    // A phased gesture (a touchpad's on most systems) starts afresh; a wheel without phases
    // (a mouse's, or a touchpad's on X11) starts afresh after a pause.
    const qint64 time = qint64(event->timestamp());
    if (event->phase() == Qt::ScrollBegin
        || (event->phase() == Qt::NoScrollPhase && time - _wheelTurn.lastTimestamp > style::kWheelPauseMs)) {
        _wheelTurn = {};
    }
    _wheelTurn.lastTimestamp = time;
    const bool fine = !event->pixelDelta().isNull();
    QPointF delta = fine ? QPointF(event->pixelDelta()) : QPointF(event->angleDelta()) / kWheelNotch * style::kWheelStep;
    // Shift turns a plain wheel sideways, as on the desktop.
    const bool shifted = (event->modifiers() & Qt::ShiftModifier) && qFuzzyIsNull(delta.x());
    if (shifted)
        delta = QPointF(delta.y(), 0);
    // The larger component decides the wheel's way, as the start of a drag does: a mostly
    // vertical stroke that drifts a little sideways never moves a view that scrolls only
    // across, nor turns a sideways page.
    const bool sideways = std::abs(delta.x()) > std::abs(delta.y());
    if (_paging) {
        const QPoint angle = event->angleDelta();
        const int notchAngle = sideways && !shifted ? angle.x() : angle.y();
        // A mouse's notch: whole notches without phases (a touchpad's partial ones form a
        // gesture, however long they run).
        const bool notch = !fine && event->phase() == Qt::NoScrollPhase && notchAngle != 0
            && notchAngle % int(kWheelNotch) == 0;
        turnPageByWheel(event, sideways ? delta.x() : delta.y(), sideways, notch);
        return;
    }
    // A view that scrolls both ways moves along both, as a drag does; one that scrolls one
    // way moves only by a wheel that goes that way.
    const bool across = canScrollHorizontally();
    const bool down = canScrollVertically();
    const QPointF low = minimumContentOffset();
    const QPointF high = maximumContentOffset();
    QPointF target = _offset;
    if (across && (sideways || down))
        target.setX(_offset.x() - delta.x());
    if (down && (!sideways || across))
        target.setY(_offset.y() - delta.y());
    target = QPointF(clampAxis(target.x(), low.x(), high.x()), clampAxis(target.y(), low.y(), high.y()));
    if (target == _offset) {
        event->ignore(); // let an outer scroll view have it
        return;
    }
    event->accept();
    // The user's move, as a drag's step is, for those who tell it from an offset set by code.
    QPointer<ScrollView> self(this);
    _wheelStepping = true;
    setContentOffset(target);
    if (self)
        _wheelStepping = false;
}

void ScrollView::turnPageByWheel(QWheelEvent *event, qreal along, bool sideways, bool notch)
{
    // One page for each notch of a mouse; one for a whole gesture (a touchpad's, phased or
    // a run of partial notches until it pauses): the wheel goes along the axis that pages,
    // and the page after the one a running turn heads for is next.
    const QSizeF page = bounds().size();
    const bool pages = sideways ? canScrollHorizontally() && page.width() > 0
                                : canScrollVertically() && page.height() > 0;
    if (!pages || qFuzzyIsNull(along)) {
        event->ignore();
        return;
    }
    if (!notch)
        _wheelTurn.gesture = true;
    if (_wheelTurn.gesture && _wheelTurn.turned) {
        event->accept(); // the gesture has had its page
        return;
    }
    const bool running = _motion && _motion->state() != QAbstractAnimation::Stopped;
    const QPointF resting = running ? _motion->endValue().toPointF() : contentOffset();
    const qreal extent = sideways ? page.width() : page.height();
    const qreal from = std::round((sideways ? resting.x() : resting.y()) / extent);
    const qreal low = sideways ? minimumContentOffset().x() : minimumContentOffset().y();
    const qreal high = sideways ? maximumContentOffset().x() : maximumContentOffset().y();
    const qreal to = clampAxis((from + (along > 0 ? -1 : 1)) * extent, low, high);
    if (to == from * extent) {
        event->ignore(); // no page that way: an outer view may move
        return;
    }
    event->accept();
    if (!notch) {
        if ((along > 0) != (_wheelTurn.travelled > 0))
            _wheelTurn.travelled = 0;
        _wheelTurn.travelled += along;
        // A swipe as long as a notch moves a list.
        if (std::abs(_wheelTurn.travelled) < style::kWheelStep - kNotchSlack)
            return;
        _wheelTurn.travelled = 0;
    }
    // Also after a notch: a touchpad's stream that starts with a whole notch goes on as a gesture.
    _wheelTurn.turned = true;
    // Turned as a flick turns it: the content decelerates to the page, and whoever reads the
    // page at rest after a swipe reads it after the wheel too.
    stopMotion();
    ++_offsetGeneration;
    _modelOffset.reset();
    const QPointF target = sideways ? QPointF(to, resting.y()) : QPointF(resting.x(), to);
    moveTo(target, style::kScrollAnimationDuration, true);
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
    if (!self)
        return;
    tellInputMethodOfMovedFocus(this);
    if (notify)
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
