#pragma once

#include "Platform/UI/GestureRecognizer.h"

namespace ui {

// A single tap: down and up inside the view without moving more than a few points.
class TapGesture : public GestureRecognizer {
    Q_OBJECT
public:
    explicit TapGesture(View *view);

protected:
    void touchBegan(const QPointF &point, qint64 time) override;
    void touchMoved(const QPointF &point, qint64 time) override;
    void touchEnded(const QPointF &point, qint64 time) override;

private:
    QPointF _start;
};

} // namespace ui
