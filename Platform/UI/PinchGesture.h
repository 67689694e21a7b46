#pragma once

#include "Platform/UI/GestureRecognizer.h"

class QTimer;

namespace ui {

// A zoom: two-finger pinches where the platform reports them, and Ctrl + mouse wheel.
// scale() is the factor since the gesture began; the gesture ends when the input
// pauses or the platform says it ended.
class PinchGesture : public GestureRecognizer {
    Q_OBJECT
public:
    explicit PinchGesture(View *view);

    [[nodiscard]] qreal scale() const { return _scale; }
    void setScale(qreal scale) { _scale = scale; }

    // One step of a pinch, as the platform reports it: the gesture begins (or goes on)
    // with the scale multiplied by `factor`; finish() ends it. Tests drive pinches so.
    void zoomBy(qreal factor, const QPointF &point);
    void finish();

private:
    friend class TouchDispatcher;

    qreal _scale = 1;
    QTimer *_idle = nullptr;
};

} // namespace ui
