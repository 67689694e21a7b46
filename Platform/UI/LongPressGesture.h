#pragma once

#include "Platform/UI/GestureRecognizer.h"

class QTimer;

namespace ui {

// A press held still for minimumPressDuration seconds (0.5 by default). Once
// recognised it owns the touch: moves report Changed, the release Ended.
class LongPressGesture : public GestureRecognizer {
    Q_OBJECT
public:
    explicit LongPressGesture(View *view);

    [[nodiscard]] qreal minimumPressDuration() const;
    void setMinimumPressDuration(qreal seconds);

protected:
    void touchBegan(const QPointF &point, qint64 time) override;
    void touchMoved(const QPointF &point, qint64 time) override;
    void touchEnded(const QPointF &point, qint64 time) override;
    void touchCancelled() override;

private:
    void recognise();

    QTimer *_timer = nullptr;
    QPointF _start;
};

} // namespace ui
