/*
 * Recognises a swipe in one fixed direction. touchBegan records the start and disarms tracking,
 * and begin() re-arms it from a given point. touchEnded ends the gesture only if tracking is
 * armed, the movement's dominant axis and sign match the direction, and the distance along that
 * axis reaches kMinimumDistance; otherwise it fails.
 */
#include "Platform/UI/SwipeGesture.h"

#include <cmath>

namespace ui {

SwipeGesture::SwipeGesture(View *view, Direction direction)
    : GestureRecognizer(view)
    , _direction(direction)
{
}

bool SwipeGesture::acceptsDrag(const QPointF &delta) const
{
    // Equal components count as horizontal, so an exact diagonal can only satisfy Left or Right.
    const bool vertical = std::abs(delta.y()) > std::abs(delta.x());
    switch (_direction) {
    case Direction::Up:
        return vertical && delta.y() < 0;
    case Direction::Down:
        return vertical && delta.y() > 0;
    case Direction::Left:
        return !vertical && delta.x() < 0;
    case Direction::Right:
        return !vertical && delta.x() > 0;
    }
    return false;
}

void SwipeGesture::touchBegan(const QPointF &point, qint64 time)
{
    GestureRecognizer::touchBegan(point, time);
    _start = point;
    _tracking = false;
}

void SwipeGesture::begin(const QPointF &start)
{
    _start = start;
    _tracking = true;
}

void SwipeGesture::touchEnded(const QPointF &point, qint64 time)
{
    GestureRecognizer::touchEnded(point, time);
    setLocation(point);
    const QPointF delta = point - _start;
    const qreal along = (_direction == Direction::Up || _direction == Direction::Down) ? std::abs(delta.y())
                                                                                       : std::abs(delta.x());
    // Example: Left with start (100,50) and end (40,60) gives delta (-60,10), which is horizontal
    // and leftward with along = 60, so it is recognised if 60 >= kMinimumDistance.
    const bool recognised = _tracking && acceptsDrag(delta) && along >= kMinimumDistance;
    // Disarmed so that a later touch end without a new begin() fails.
    _tracking = false;
    setState(recognised ? State::Ended : State::Failed);
}

} // namespace ui
