#include "Platform/UI/TableGeometry.h"

#include <algorithm>

namespace ui {

int TableGeometry::rowCount(int section) const
{
    return section >= 0 && section < _sections.size() ? int(_sections.at(section).rowHeights.size()) : 0;
}

bool TableGeometry::isValid(const IndexPath &indexPath) const
{
    return indexPath.section >= 0 && indexPath.section < _sections.size() && indexPath.row >= 0
        && indexPath.row < _sections.at(indexPath.section).rowHeights.size();
}

void TableGeometry::setRowHeight(const IndexPath &indexPath, qreal height)
{
    _sections[indexPath.section].rowHeights[indexPath.row] = qMax(0.0, height);
}

void TableGeometry::setHeaderHeight(int section, qreal height)
{
    _sections[section].headerHeight = qMax(0.0, height);
}

void TableGeometry::setFooterHeight(int section, qreal height)
{
    _sections[section].footerHeight = qMax(0.0, height);
}

void TableGeometry::insertRow(const IndexPath &indexPath, qreal height)
{
    Section &section = _sections[indexPath.section];
    section.rowHeights.insert(indexPath.row, qMax(0.0, height));
    section.rowTops.insert(indexPath.row, 0);
}

qreal TableGeometry::stack(qreal top)
{
    qreal y = top;
    for (Section &section : _sections) {
        section.top = y;
        y += section.headerHeight;
        const qsizetype rows = section.rowHeights.size();
        section.rowTops.resize(rows);
        qreal *tops = section.rowTops.data();
        const qreal *heights = section.rowHeights.constData();
        for (qsizetype r = 0; r < rows; ++r) {
            tops[r] = y;
            y += heights[r];
        }
        section.footerTop = y;
        y += section.footerHeight;
        section.bottom = y;
    }
    return y;
}

QRectF TableGeometry::rowRect(const IndexPath &indexPath, qreal width) const
{
    if (!isValid(indexPath))
        return {};
    const Section &section = _sections.at(indexPath.section);
    return {0, section.rowTops.at(indexPath.row), width, section.rowHeights.at(indexPath.row)};
}

int TableGeometry::firstSectionBelow(qreal y) const
{
    const auto it = std::upper_bound(_sections.cbegin(), _sections.cend(), y,
                                     [](qreal value, const Section &section) { return value < section.bottom; });
    return int(it - _sections.cbegin());
}

std::optional<IndexPath> TableGeometry::rowAt(qreal y) const
{
    const int s = firstSectionBelow(y);
    if (s >= _sections.size() || y < _sections.at(s).top)
        return std::nullopt;
    const Section &section = _sections.at(s);
    // The last row starting at or above y; zero-height rows before it hold no point.
    const auto it = std::upper_bound(section.rowTops.cbegin(), section.rowTops.cend(), y);
    if (it == section.rowTops.cbegin())
        return std::nullopt;
    const int r = int(it - section.rowTops.cbegin()) - 1;
    if (y < section.rowTops.at(r) + section.rowHeights.at(r))
        return IndexPath{s, r};
    return std::nullopt;
}

QList<IndexPath> TableGeometry::rowsBetween(qreal top, qreal bottom) const
{
    QList<IndexPath> rows;
    for (int s = firstSectionBelow(top); s < _sections.size(); ++s) {
        const Section &section = _sections.at(s);
        if (section.top >= bottom)
            break;
        // First row whose bottom lies below `top`: bottoms grow with the index.
        const qsizetype count = section.rowTops.size();
        qsizetype low = 0;
        qsizetype high = count;
        while (low < high) {
            const qsizetype mid = (low + high) / 2;
            if (section.rowTops.at(mid) + section.rowHeights.at(mid) <= top)
                low = mid + 1;
            else
                high = mid;
        }
        for (qsizetype r = low; r < count && section.rowTops.at(r) < bottom; ++r) {
            if (section.rowHeights.at(r) > 0)
                rows.append(IndexPath{s, int(r)});
        }
    }
    return rows;
}

} // namespace ui
