/*
 * Paints the two-tone card backing. The constructor's light background covers the whole card, and
 * paint then lays the dark colour over the upper half only.
 */
#include "Classes/Research/LegacyAnalystCardView.h"

#include <QPainter>

namespace research {

namespace {
const QColor kLower(200, 200, 200);
const QColor kUpper(68, 68, 68);
constexpr qreal kCornerRadius = 5;
} // namespace

LegacyAnalystCardView::LegacyAnalystCardView(QWidget *parent)
    : ui::View(parent)
{
    setBackgroundColor(kLower);
    setClipsToBounds(true);
    setCornerRadius(kCornerRadius);
}

void LegacyAnalystCardView::paint(QPainter &painter)
{
    const QRectF area = bounds();
    // Fills only the top half, so a card 92 high (as the analyst cell makes it) gets a dark band
    // 46 high.
    painter.fillRect(QRectF(area.left(), area.top(), area.width(), area.height() / 2), kUpper);
}

} // namespace research
