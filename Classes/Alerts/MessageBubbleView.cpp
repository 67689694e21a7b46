/*
 * Paints the speech bubble by filling, in one light grey, the outline that bubblePath gives for
 * the view's bounds. Only the x of the arrow point is used. Changing the point schedules a repaint
 * so the tab moves.
 */
#include "Classes/Alerts/MessageBubbleView.h"

#include <QPainter>
#include <QPainterPath>

namespace alerts {

namespace {

const QColor kBubbleColor(241, 241, 241);

} // namespace

MessageBubbleView::MessageBubbleView(const QPointF &arrowPosition, QWidget *parent)
    : ui::View(parent)
    , _arrowPositionPoint(arrowPosition)
{
}

MessageBubbleView::MessageBubbleView(const QRectF &frame, const QPointF &arrowPosition, QWidget *parent)
    : MessageBubbleView(arrowPosition, parent)
{
    setFrame(frame);
}

void MessageBubbleView::setArrowPositionPoint(const QPointF &point)
{
    _arrowPositionPoint = point;
    setNeedsDisplay();
}

// Example: with rect (0, 0, 100, 50) and arrowX 20, the box spans y 8 to 50. The tab runs from x
// 20 to 36 at y 8, with its tip at (28, 0).
QPolygonF MessageBubbleView::bubblePath(const QRectF &rect, qreal arrowX)
{
    const qreal x = rect.x();
    const qreal y = rect.y();
    const qreal w = rect.width();
    const qreal h = rect.height();
    return QPolygonF{{
        {x, y + kTabHeight},
        {arrowX, y + kTabHeight},
        {arrowX + kTabWidth / 2, y},
        {arrowX + kTabWidth, y + kTabHeight},
        {x + w, y + kTabHeight},
        {x + w, y + h},
        {x, y + h},
        {x, y + kTabHeight},
    }};
}

void MessageBubbleView::paint(QPainter &painter)
{
    QPainterPath path;
    path.addPolygon(bubblePath(bounds(), _arrowPositionPoint.x()));
    // The polygon already returns to its start; closing the subpath only makes the fill outline
    // explicit.
    path.closeSubpath();
    painter.fillPath(path, kBubbleColor);
}

} // namespace alerts
