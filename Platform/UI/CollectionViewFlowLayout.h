#pragma once

#include "Platform/UI/IndexPath.h"

#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

namespace ui {

// Where a collection view's items go: in lines across the scroll direction, line after
// line along it, sections one after another.
//
// Vertical: items fill a line left to right, lines run down. Horizontal: items fill a
// column top to bottom, columns run right. A line holds as many items as fit with the
// minimum item spacing between them; the spare room of a line that is followed by
// another line of the same section is shared out between its items (they reach both
// edges); the last line of a section keeps the spacing of the lines above it (the
// minimum spacing when it is the only line) and starts at the leading edge. Each
// section has its own insets around its lines.
class CollectionViewFlowLayout {
public:
    enum class ScrollDirection { Vertical, Horizontal };

    // What one section is made of; the sizes come from the layout's defaults or from
    // the collection view's delegate.
    struct Section {
        QList<QSizeF> itemSizes;
        QMarginsF inset;
        qreal lineSpacing = 0;
        qreal itemSpacing = 0;
    };

    ScrollDirection scrollDirection = ScrollDirection::Vertical;
    QSizeF itemSize{50, 50};
    QMarginsF sectionInset; // left, top, right, bottom
    qreal minimumLineSpacing = 10;
    qreal minimumInteritemSpacing = 10;

    // Lays the sections out in a view of `viewSize`; the frames are kept.
    void prepare(const QList<Section> &sections, const QSizeF &viewSize);

    [[nodiscard]] QSizeF contentSize() const { return _contentSize; }
    [[nodiscard]] int sectionCount() const { return int(_frames.size()); }
    [[nodiscard]] int itemCount(int section) const;
    [[nodiscard]] bool isValid(const IndexPath &indexPath) const;
    // An empty rect for an index path the layout does not hold.
    [[nodiscard]] QRectF frame(const IndexPath &indexPath) const;
    // The items whose frames meet `rect`, in order.
    [[nodiscard]] QList<IndexPath> itemsIn(const QRectF &rect) const;
    [[nodiscard]] std::optional<IndexPath> itemAt(const QPointF &point) const;

private:
    QList<QList<QRectF>> _frames;
    QSizeF _contentSize{0, 0};
};

} // namespace ui
