#include "Platform/UI/LongPressGesture.h"

#include "Platform/UI/Style.h"
#include "Platform/UI/TouchDispatcher.h"
#include "Platform/UI/Units.h"

#include <QLineF>
#include <QTimer>

namespace ui {

namespace {
} // namespace

LongPressGesture::LongPressGesture(View *view)
    : GestureRecognizer(view)
    , _timer(new QTimer(this))
{
    _timer->setSingleShot(true);
    _timer->setInterval(style::kLongPressMs);
    connect(_timer, &QTimer::timeout, this, [this] { recognise(); });
}

qreal LongPressGesture::minimumPressDuration() const
{
    return _timer->interval() / kMsPerSecond;
}

void LongPressGesture::setMinimumPressDuration(qreal seconds)
{
    _timer->setInterval(qMax(0, qRound(seconds * kMsPerSecond)));
}

void LongPressGesture::touchBegan(const QPointF &point, qint64 time)
{
    GestureRecognizer::touchBegan(point, time);
    _start = point;
    _timer->start();
}

void LongPressGesture::touchMoved(const QPointF &point, qint64 time)
{
    GestureRecognizer::touchMoved(point, time);
    if (isActive()) {
        setState(State::Changed);
    } else if (state() == State::Possible && QLineF(_start, point).length() > style::kDragSlop) {
        _timer->stop();
        setState(State::Failed);
    }
}

void LongPressGesture::touchEnded(const QPointF &point, qint64 time)
{
    GestureRecognizer::touchEnded(point, time);
    _timer->stop();
    setState(isActive() ? State::Ended : State::Failed);
}

void LongPressGesture::touchCancelled()
{
    _timer->stop();
    GestureRecognizer::touchCancelled();
}

void LongPressGesture::recognise()
{
    if (state() != State::Possible)
        return;
    // The dispatcher takes the touch from the view below first, then the action runs.
    if (!TouchDispatcher::instance()->claimTouch(this))
        return;
    setState(State::Began);
}

} // namespace ui
