#pragma once

#include "Platform/UI/GestureRecognizer.h"

namespace ui {

// A swipe in one direction: a drag whose larger movement goes that way takes the touch
// (a drag the other way leaves it to other recognisers and scroll views, so a vertical
// swipe recogniser inside a horizontal pager lets the pager page), and it is
// recognised on release once the touch went at least kMinimumDistance that way.
// actions() sends once, with the state Ended.
class SwipeGesture : public GestureRecognizer {
    Q_OBJECT
public:
    enum class Direction { Up, Down, Left, Right };
    static constexpr qreal kMinimumDistance = 20;

    SwipeGesture(View *view, Direction direction);

    [[nodiscard]] Direction direction() const { return _direction; }
    // Whether a drag of `delta` (points) goes this recogniser's way.
    [[nodiscard]] bool acceptsDrag(const QPointF &delta) const;

protected:
    void touchBegan(const QPointF &point, qint64 time) override;
    void touchEnded(const QPointF &point, qint64 time) override;

private:
    friend class TouchDispatcher;
    void begin(const QPointF &start);

    Direction _direction;
    QPointF _start;
    bool _tracking = false;
};

} // namespace ui
