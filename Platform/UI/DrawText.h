#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace ui {

// Text drawn into a rectangle as the phone draws it: placed where QPainter::drawText puts it
// for `flags` (alignment, one line or wrapped), in the painter's font and pen, and shown whole
// however short the rectangle is. A line taller than its rectangle keeps its place (top-aligned,
// it starts at the rectangle's top and its descent reaches below; centred, it reaches past both
// edges) and is not cut there. Only a text wider than the rectangle is cut, at the rectangle's
// sides, as drawText cuts it. What reaches past the view's bounds shows only as far as the view's
// ink outsets say (View::inkOverhang()).
void drawText(QPainter &painter, const QRectF &rect, int flags, const QString &text);

} // namespace ui
