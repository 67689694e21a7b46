#pragma once

#include "Platform/UI/IndexPath.h"

#include <QList>
#include <QRectF>

#include <optional>

namespace ui {

// Where a table's sections and rows lie, from heights it keeps until told otherwise.
// Tops are cumulative, so finding the rows inside a band or under a point is a binary
// search; a height change costs one pass of additions, never a question to the delegate.
// A section of rows that are all one height keeps only their count and height, so its
// size costs nothing; a row given another height turns it into a list.
class TableGeometry {
public:
    struct Section {
        qreal top = 0;
        qreal headerHeight = 0;
        // Rows of their own heights (tops filled by stack()) ...
        QList<qreal> rowTops;
        QList<qreal> rowHeights;
        // ... or, when uniformHeight >= 0, uniformCount rows of that height.
        qreal uniformHeight = -1;
        int uniformCount = 0;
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
    // Every row of the section becomes `height` high.
    void setUniformRowHeight(int section, qreal height);

    // Lays the sections out one after the other from `top`; returns where the last ends.
    qreal stack(qreal top);

    [[nodiscard]] QRectF rowRect(const IndexPath &indexPath, qreal width) const;
    [[nodiscard]] static int rowCount(const Section &section);
    [[nodiscard]] static qreal rowTop(const Section &section, int row);
    [[nodiscard]] static qreal rowHeight(const Section &section, int row);
    [[nodiscard]] std::optional<IndexPath> rowAt(qreal y) const;
    // Rows with a height that reach into [top, bottom), in order.
    [[nodiscard]] QList<IndexPath> rowsBetween(qreal top, qreal bottom) const;
    // The first section that ends below `y` (sectionCount() when none).
    [[nodiscard]] int firstSectionBelow(qreal y) const;

private:
    QList<Section> _sections;
};

} // namespace ui
