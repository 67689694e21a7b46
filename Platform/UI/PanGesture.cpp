/*
 * Tracks a one-finger drag. touchBegan resets the origin, the velocity and the sample list.
 * touchMoved and touchEnded add samples and move an active gesture to Changed or Ended. begin()
 * starts the gesture with a given start point, and TouchDispatcher calls it. translation() is the
 * current location minus _origin, and velocity comes from the oldest and newest of the recent
 * samples.
 */
#include "Platform/UI/PanGesture.h"

#include "Platform/UI/Style.h"
#include "Platform/UI/Units.h"

namespace ui {

namespace {
} // namespace

PanGesture::PanGesture(View *view)
    : GestureRecognizer(view)
{
}

void PanGesture::setTranslation(const QPointF &translation)
{
    // The origin moves, not the location, so translation() then returns the given value. At
    // location (50,40), a translation of (10,0) puts the origin at (40,40).
    _origin = locationInView() - translation;
}

void PanGesture::touchBegan(const QPointF &point, qint64 time)
{
    GestureRecognizer::touchBegan(point, time);
    _origin = point;
    _velocity = {};
    _samples = {{time, point}};
}

void PanGesture::touchMoved(const QPointF &point, qint64 time)
{
    GestureRecognizer::touchMoved(point, time);
    sample(point, time);
    if (isActive())
        setState(State::Changed);
}

void PanGesture::touchEnded(const QPointF &point, qint64 time)
{
    GestureRecognizer::touchEnded(point, time);
    sample(point, time);
    // A touch that never began a gesture ends as Failed instead of Ended.
    setState(isActive() ? State::Ended : State::Failed);
}

void PanGesture::begin(const QPointF &start, const QPointF &point, qint64 time)
{
    _origin = start;
    setLocation(point);
    sample(point, time);
    setState(State::Began);
}

void PanGesture::sample(const QPointF &point, qint64 time)
{
    _samples.append({time, point});
    // At least two samples are kept, so a velocity can still be computed after a pause longer than
    // the window.
    while (_samples.size() > 2 && _samples.first().time < time - style::kVelocityWindowMs)
        _samples.removeFirst();
    const qreal seconds = (_samples.last().time - _samples.first().time) / kMsPerSecond;
    // When every sample has the same time, the velocity is zero rather than the result of a
    // division by zero.
    _velocity = seconds > 0 ? (_samples.last().point - _samples.first().point) / seconds : QPointF();
}

} // namespace ui
