#pragma once

#include "Platform/UI/View.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>

namespace alerts {

// The speech bubble behind a message row: a light box from 8 points below the top to
// the bottom, with an upward tab 16 wide and 8 high whose tip stands 8 right of the
// arrow point's x. The view itself is clear.
class MessageBubbleView : public ui::View {
    Q_OBJECT
public:
    static constexpr qreal kTabHeight = 8;
    static constexpr qreal kTabWidth = 16;

    // initWithPosition:
    explicit MessageBubbleView(const QPointF &arrowPosition, QWidget *parent = nullptr);
    // initWithFrame:arrowPosition:
    MessageBubbleView(const QRectF &frame, const QPointF &arrowPosition, QWidget *parent = nullptr);

    [[nodiscard]] QPointF arrowPositionPoint() const { return _arrowPositionPoint; }
    void setArrowPositionPoint(const QPointF &point);

    // The closed outline drawn in `rect` with the tab at `arrowX`, starting and ending
    // at the box's top-left corner.
    [[nodiscard]] static QPolygonF bubblePath(const QRectF &rect, qreal arrowX);

protected:
    void paint(QPainter &painter) override;

private:
    QPointF _arrowPositionPoint;
};

} // namespace alerts
