#include "Platform/UI/LongPressGesture.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/TouchDispatcher.h"
#include "Platform/UI/Units.h"

#include <QLineF>

namespace ui {

LongPressGesture::LongPressGesture(View *view)
    : GestureRecognizer(view)
    , _duration(style::kLongPressMs / kMsPerSecond)
{
}

qreal LongPressGesture::minimumPressDuration() const
{
    return _duration;
}

void LongPressGesture::setMinimumPressDuration(qreal seconds)
{
    _duration = qMax<qreal>(0, seconds);
}

void LongPressGesture::touchBegan(const QPointF &point, qint64 time)
{
    GestureRecognizer::touchBegan(point, time);
    _start = point;
    startWait();
}

void LongPressGesture::touchMoved(const QPointF &point, qint64 time)
{
    GestureRecognizer::touchMoved(point, time);
    if (isActive()) {
        setState(State::Changed);
    } else if (state() == State::Possible && QLineF(_start, point).length() > style::kDragSlop) {
        stopWait();
        setState(State::Failed);
    }
}

void LongPressGesture::touchEnded(const QPointF &point, qint64 time)
{
    GestureRecognizer::touchEnded(point, time);
    stopWait();
    setState(isActive() ? State::Ended : State::Failed);
}

void LongPressGesture::touchCancelled()
{
    stopWait();
    GestureRecognizer::touchCancelled();
}

void LongPressGesture::startWait()
{
    const quint64 wait = ++_wait;
    Animation::after(this, _duration, [this, wait] {
        if (wait == _wait)
            recognise();
    });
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
