/*
 * Draws a row of equal-width segments inside a tinted rounded outline and turns a mouse release
 * into a selection. The setters check the index, store the value and ask for a repaint without
 * sending anything. Only tapSegment sends the new index on the changes subject, and only when it
 * differs from the current selection. tapSegment is reached from a release inside a segment or
 * from a direct call. segmentRect serves both painting and hit-testing, so drawn and tappable
 * bounds always agree.
 */
#include "Platform/UI/SegmentedControl.h"

#include "Platform/UI/DrawText.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/PixelRect.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {
namespace {
constexpr qreal kSegmentCornerRadius = 4;
constexpr qreal kLineWidth = 1;
constexpr qreal kSegmentFontSize = 13;
} // namespace

SegmentedControl::SegmentedControl(const QStringList &items, QWidget *parent)
    : View(parent)
    , _items(items)
{
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    // -1 is accepted and means no segment is selected; any other out-of-range index is ignored and
    // leaves the selection as it was.
    if (index < -1 || index >= numberOfSegments())
        return;
    _selected = index;
    setNeedsDisplay();
}

void SegmentedControl::setTintColor(const QColor &color)
{
    _tint = color;
    setNeedsDisplay();
}

void SegmentedControl::setTitle(const QString &title, int segment)
{
    if (segment < 0 || segment >= numberOfSegments())
        return;
    _items[segment] = title;
    setNeedsDisplay();
}

QColor SegmentedControl::titleColor(bool selected) const
{
    if (selected)
        return _selectedTitleColor.isValid() ? _selectedTitleColor : QColor(Qt::white);
    // The unselected default is the tint read at call time, so a later setTintColor also recolours
    // titles that have no colour of their own.
    return _titleColor.isValid() ? _titleColor : _tint;
}

void SegmentedControl::setTitleColor(const QColor &color, bool selected)
{
    (selected ? _selectedTitleColor : _titleColor) = color;
    setNeedsDisplay();
}

QRectF SegmentedControl::segmentRect(int index) const
{
    if (index < 0 || index >= numberOfSegments())
        return {};
    // Example: a width of 300 with 3 segments gives w = 100, so segment 2 spans x 200 to 300; with
    // no segments the index check has already returned, so this never divides by zero.
    const qreal w = width() / qreal(numberOfSegments());
    return {w * index, 0, w, qreal(height())};
}

void SegmentedControl::tapSegment(int index)
{
    // Tapping the segment that is already selected sends nothing and does not repaint.
    if (index < 0 || index >= numberOfSegments() || index == _selected)
        return;
    _selected = index;
    setNeedsDisplay();
    _changes.sendNext(index);
}

void SegmentedControl::paint(QPainter &painter)
{
    // Inset by half the line width so the 1-point stroke lies wholly inside the bounds instead of
    // being cut at the widget edge.
    const QRectF frame = QRectF(bounds()).adjusted(kLineWidth / 2, kLineWidth / 2, -kLineWidth / 2, -kLineWidth / 2);
    painter.setPen(QPen(_tint, kLineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, kSegmentCornerRadius, kSegmentCornerRadius);
    painter.setFont(Font::systemFontOfSize(kSegmentFontSize));
    for (int i = 0; i < numberOfSegments(); ++i) {
        const QRectF rect = segmentRect(i);
        if (i == _selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(_tint);
            // Clipped to the outline's rectangle so the fill stops at the stroke's centre line
            // rather than the widget edge.
            painter.drawRect(rect.intersected(frame));
        } else if (i > 0) {
            painter.setPen(QPen(_tint, kLineWidth));
            const qreal x = pixelCentre(rect.left());
            painter.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
        }
        painter.setPen(titleColor(i == _selected));
        drawText(painter, rect, Qt::AlignCenter, _items.at(i));
    }
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent *event)
{
    for (int i = 0; i < numberOfSegments(); ++i) {
        // The first segment that contains the point wins; a release outside every segment selects
        // nothing but still reaches View's handler.
        if (segmentRect(i).contains(event->position())) {
            tapSegment(i);
            break;
        }
    }
    View::mouseReleaseEvent(event);
}

} // namespace ui
