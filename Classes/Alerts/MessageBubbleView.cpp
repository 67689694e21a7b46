#include "Classes/Alerts/MessageBubbleView.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kBubbleColor(241, 241, 241);

} // namespace

QVNAlertMessageBgView::QVNAlertMessageBgView(const QPointF &arrowPosition, QWidget *parent)
    : ui::View(parent)
    , _arrowPositionPoint(arrowPosition)
{
}

QVNAlertMessageBgView::QVNAlertMessageBgView(const QRectF &frame, const QPointF &arrowPosition, QWidget *parent)
    : QVNAlertMessageBgView(arrowPosition, parent)
{
    setFrame(frame);
}

void QVNAlertMessageBgView::setArrowPositionPoint(const QPointF &point)
{
    _arrowPositionPoint = point;
    setNeedsDisplay();
}

QPolygonF QVNAlertMessageBgView::bubblePath(const QRectF &rect, qreal arrowX)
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

void QVNAlertMessageBgView::paint(QPainter &painter)
{
    QPainterPath path;
    path.addPolygon(bubblePath(bounds(), _arrowPositionPoint.x()));
    path.closeSubpath();
    painter.fillPath(path, kBubbleColor);
}
