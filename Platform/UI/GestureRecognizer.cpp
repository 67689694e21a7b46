/*
 * Holds the base behaviour of a gesture recogniser: it is a child of its view, it tracks the touch
 * location, and it reports state changes through the actions subject. Subclasses drive the states
 * from the touch hooks.
 */
#include "Platform/UI/GestureRecognizer.h"

#include "Platform/UI/TouchDispatcher.h"
#include "Platform/UI/View.h"

namespace ui {

GestureRecognizer::GestureRecognizer(View *view)
    : QObject(view)
{
    TouchDispatcher::install();
}

GestureRecognizer::~GestureRecognizer() = default;

View *GestureRecognizer::view() const
{
    return qobject_cast<View *>(parent());
}

void GestureRecognizer::setShouldReceiveTouch(std::function<bool(const QPointF &)> filter)
{
    _filter = std::move(filter);
}

void GestureRecognizer::setState(State state)
{
    const bool wasActive = isActive();
    _state = state;
    // Possible and Failed are never reported, and Cancelled is reported only when it ends an
    // active gesture, so a gesture that never began sends nothing.
    const bool report = state == State::Began || state == State::Changed || state == State::Ended
        || (state == State::Cancelled && wasActive);
    if (report)
        _actions.sendNext(this);
}

void GestureRecognizer::touchBegan(const QPointF &point, qint64)
{
    // Each new touch resets to Possible without a report, whatever the last gesture ended in.
    _state = State::Possible;
    _location = point;
}

void GestureRecognizer::touchMoved(const QPointF &point, qint64)
{
    _location = point;
}

void GestureRecognizer::touchEnded(const QPointF &point, qint64)
{
    _location = point;
}

void GestureRecognizer::touchCancelled()
{
    setState(isActive() ? State::Cancelled : State::Failed);
}

bool GestureRecognizer::receivesTouchAt(const QPointF &point) const
{
    // A disabled recogniser declines every touch; an enabled one with no filter accepts all.
    return _enabled && (!_filter || _filter(point));
}

} // namespace ui
