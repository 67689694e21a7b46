/*
 * Collects zoom steps into one gesture. Each zoomBy sets the location, scales _scale and restarts
 * a single-shot idle timer. The gesture ends on finish() or after kPinchIdleMs with no step.
 */
#include "Platform/UI/PinchGesture.h"

#include <QTimer>

namespace ui {

namespace {
constexpr int kPinchIdleMs = 250; // a pause this long ends a wheel pinch
} // namespace

PinchGesture::PinchGesture(View *view)
    : GestureRecognizer(view)
    , _idle(new QTimer(this))
{
    _idle->setSingleShot(true);
    _idle->setInterval(kPinchIdleMs);
    connect(_idle, &QTimer::timeout, this, [this] { finish(); });
}

void PinchGesture::zoomBy(qreal factor, const QPointF &point)
{
    setLocation(point);
    _idle->start();
    if (!isActive()) {
        // The first step sets the scale to its own factor, so a new gesture does not keep the last
        // one's scale.
        _scale = factor;
        setState(State::Began);
    } else {
        _scale *= factor;
        setState(State::Changed);
    }
}

void PinchGesture::finish()
{
    _idle->stop();
    if (isActive())
        setState(State::Ended);
}

} // namespace ui
