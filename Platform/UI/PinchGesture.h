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

private:
    friend class TouchDispatcher;
    void zoomBy(qreal factor, const QPointF &point);
    void finish();

    qreal _scale = 1;
    QTimer *_idle = nullptr;
};

} // namespace ui
