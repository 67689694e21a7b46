#include "Platform/UI/DrawText.h"

#include <QPainter>

namespace ui {

void drawText(QPainter &painter, const QRectF &rect, int flags, const QString &text)
{
    if (text.isEmpty())
        return;
    flags |= Qt::TextDontClip;
    // Where Qt lays the lines out: drawText cuts them at the rectangle when they do not fit.
    const QRectF placed = painter.boundingRect(rect, flags, text);
    if (placed.left() >= rect.left() && placed.right() <= rect.right()) {
        painter.drawText(rect, flags, text);
        return;
    }
    // Too wide: cut across only. A glyph reaches less than a line's height past its line.
    const qreal top = qMin(rect.top(), placed.top()) - placed.height();
    const qreal bottom = qMax(rect.bottom(), placed.bottom()) + placed.height();
    painter.save();
    painter.setClipRect(QRectF(rect.left(), top, rect.width(), bottom - top), Qt::IntersectClip);
    painter.drawText(rect, flags, text);
    painter.restore();
}

} // namespace ui
