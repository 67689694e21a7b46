#pragma once

#include "Platform/UI/GestureRecognizer.h"

#include <QList>

namespace ui {

// A drag: begins once the touch has moved a few points, then follows it.
class PanGesture : public GestureRecognizer {
    Q_OBJECT
public:
    explicit PanGesture(View *view);

    // How far the touch has moved since the gesture began, in the view's coordinates.
    [[nodiscard]] QPointF translation() const { return locationInView() - _origin; }
    void setTranslation(const QPointF &translation);
    // Points per second over the last moments of the drag.
    [[nodiscard]] QPointF velocity() const { return _velocity; }

protected:
    void touchBegan(const QPointF &point, qint64 time) override;
    void touchMoved(const QPointF &point, qint64 time) override;
    void touchEnded(const QPointF &point, qint64 time) override;

private:
    friend class TouchDispatcher;
    void begin(const QPointF &start, const QPointF &point, qint64 time);
    void sample(const QPointF &point, qint64 time);

    QPointF _origin;
    QPointF _velocity;
    struct Sample {
        qint64 time;
        QPointF point;
    };
    QList<Sample> _samples;
};

} // namespace ui
