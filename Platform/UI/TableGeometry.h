#pragma once

#include "Platform/UI/IndexPath.h"

#include <QList>
#include <QRectF>

#include <optional>

namespace ui {

// Where a table's sections and rows lie, from heights it keeps until told otherwise.
// Tops are cumulative, so finding the rows inside a band or under a point is a binary
// search; a height change costs one pass of additions, never a question to the delegate.
class TableGeometry {
public:
    struct Section {
        qreal top = 0;
        qreal headerHeight = 0;
        QList<qreal> rowTops;
        QList<qreal> rowHeights;
        qreal footerTop = 0;
        qreal footerHeight = 0;
        qreal bottom = 0;
    };

    void clear() { _sections.clear(); }
    void setSections(QList<Section> sections) { _sections = std::move(sections); }
    [[nodiscard]] int sectionCount() const { return int(_sections.size()); }
    [[nodiscard]] int rowCount(int section) const;
    [[nodiscard]] const Section &section(int section) const { return _sections.at(section); }
    [[nodiscard]] bool isValid(const IndexPath &indexPath) const;

    void setRowHeight(const IndexPath &indexPath, qreal height);
    void setHeaderHeight(int section, qreal height);
    void setFooterHeight(int section, qreal height);
    void insertRow(const IndexPath &indexPath, qreal height);

    // Lays the sections out one after the other from `top`; returns where the last ends.
    qreal stack(qreal top);

    [[nodiscard]] QRectF rowRect(const IndexPath &indexPath, qreal width) const;
    [[nodiscard]] std::optional<IndexPath> rowAt(qreal y) const;
    // Rows with a height that reach into [top, bottom), in order.
    [[nodiscard]] QList<IndexPath> rowsBetween(qreal top, qreal bottom) const;
    // The first section that ends below `y` (sectionCount() when none).
    [[nodiscard]] int firstSectionBelow(qreal y) const;

private:
    QList<Section> _sections;
};

} // namespace ui
