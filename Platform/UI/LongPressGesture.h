#pragma once

#include "Platform/UI/GestureRecognizer.h"

namespace ui {

// A press held still for minimumPressDuration seconds (0.5 by default) on the
// animation clock (Animation::after), so that a test on a manual clock holds a finger
// down by stepping time. Once recognised it owns the touch: moves report Changed, the
// release Ended.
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
    void startWait();
    void stopWait() { ++_wait; }

    qreal _duration;
    quint64 _wait = 0; // the press being waited for; a wait of an earlier one does nothing
    QPointF _start;
};

} // namespace ui
