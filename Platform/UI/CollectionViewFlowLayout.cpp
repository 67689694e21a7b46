/*
 * Lays out item frames for a flow layout in prepare() and answers count, frame and hit queries
 * from the stored result. prepare() works in vertical terms: for a horizontal layout it swaps the
 * axes of the view size, insets and item sizes, lays out, then swaps each frame and the content
 * size back. The queries read only the frames from the last prepare().
 */
#include "Platform/UI/CollectionViewFlowLayout.h"

#include <algorithm>

namespace ui {

namespace {

// The layout is written for the vertical direction; a horizontal one runs the same
// code on transposed sizes and frames.
QSizeF transposed(const QSizeF &size)
{
    return {size.height(), size.width()};
}

QRectF transposed(const QRectF &rect)
{
    return {rect.y(), rect.x(), rect.height(), rect.width()};
}

QMarginsF transposed(const QMarginsF &m)
{
    return {m.top(), m.left(), m.bottom(), m.right()};
}

} // namespace

void CollectionViewFlowLayout::prepare(const QList<Section> &sections, const QSizeF &viewSize)
{
    const bool horizontal = scrollDirection == ScrollDirection::Horizontal;
    const QSizeF view = horizontal ? transposed(viewSize) : viewSize;
    _frames.clear();
    _frames.reserve(sections.size());
    qreal y = 0;
    // Starting at the view's width keeps the content at least that wide; only an item wider than
    // its line makes it wider.
    qreal widest = view.width();
    for (const Section &section : sections) {
        const QMarginsF inset = horizontal ? transposed(section.inset) : section.inset;
        const qreal lineWidth = std::max<qreal>(0, view.width() - inset.left() - inset.right());
        QList<QRectF> frames;
        frames.reserve(section.itemSizes.size());
        y += inset.top();
        // Kept per section, not per line: the last line reuses the spacing computed for the line
        // above it, or itemSpacing when it is the section's only line.
        qreal spacing = section.itemSpacing;
        int first = 0;
        const int count = int(section.itemSizes.size());
        while (first < count) {
            // Take as many items as fit on this line (always at least one).
            int end = first;
            qreal used = 0;
            qreal lineHeight = 0;
            while (end < count) {
                const QSizeF size = horizontal ? transposed(section.itemSizes[end]) : section.itemSizes[end];
                const qreal needed = used + (end > first ? section.itemSpacing : 0) + size.width();
                // A line's first item is taken even when it is wider than lineWidth, so the loop
                // always advances. Example: lineWidth 300, itemSpacing 10, widths 50: used runs
                // 50, 110, 170, 230, 290; a sixth would need 350, so five fit.
                if (end > first && needed > lineWidth)
                    break;
                used = needed;
                lineHeight = std::max(lineHeight, size.height());
                ++end;
            }
            const int items = end - first;
            const bool lastLine = end == count;
            if (!lastLine && items > 1) {
                qreal widths = 0;
                for (int i = first; i < end; ++i)
                    widths += horizontal ? section.itemSizes[i].height() : section.itemSizes[i].width();
                // Stretches the gaps so the line reaches both edges: five items of 50 in 300 give
                // (300 - 250) / 4 = 12.5.
                spacing = (lineWidth - widths) / (items - 1);
            }
            qreal x = inset.left();
            for (int i = first; i < end; ++i) {
                const QSizeF size = horizontal ? transposed(section.itemSizes[i]) : section.itemSizes[i];
                // Items of a line are centred on the line's middle across it.
                const QRectF rect(x, y + (lineHeight - size.height()) / 2, size.width(), size.height());
                frames.append(horizontal ? transposed(rect) : rect);
                widest = std::max(widest, x + size.width() + inset.right());
                x += size.width() + (items > 1 ? spacing : section.itemSpacing);
            }
            y += lineHeight;
            first = end;
            // Line spacing goes only between lines, not after a section's last line.
            if (first < count)
                y += section.lineSpacing;
        }
        y += inset.bottom();
        // An empty section still gets an empty list and its insets, which keeps section indices
        // aligned with the input.
        _frames.append(frames);
    }
    const QSizeF content(widest, y);
    _contentSize = horizontal ? transposed(content) : content;
}

int CollectionViewFlowLayout::itemCount(int section) const
{
    // A negative or out-of-range section counts zero items, so isValid and frame reject it.
    return section >= 0 && section < _frames.size() ? int(_frames[section].size()) : 0;
}

bool CollectionViewFlowLayout::isValid(const IndexPath &indexPath) const
{
    return indexPath.row >= 0 && indexPath.row < itemCount(indexPath.section);
}

QRectF CollectionViewFlowLayout::frame(const IndexPath &indexPath) const
{
    return isValid(indexPath) ? _frames[indexPath.section][indexPath.row] : QRectF();
}

QList<IndexPath> CollectionViewFlowLayout::itemsIn(const QRectF &rect) const
{
    QList<IndexPath> items;
    for (int s = 0; s < _frames.size(); ++s) {
        const QList<QRectF> &frames = _frames[s];
        for (int i = 0; i < frames.size(); ++i) {
            if (frames[i].intersects(rect))
                items.append({s, i});
        }
    }
    return items;
}

std::optional<IndexPath> CollectionViewFlowLayout::itemAt(const QPointF &point) const
{
    for (int s = 0; s < _frames.size(); ++s) {
        for (int i = 0; i < _frames[s].size(); ++i) {
            // Scans in section-then-row order, and the earliest frame that contains the point
            // wins.
            if (_frames[s][i].contains(point))
                return IndexPath{s, i};
        }
    }
    return std::nullopt;
}

} // namespace ui
