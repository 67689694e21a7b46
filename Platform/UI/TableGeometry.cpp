/*
 * Stores each section's header, row and footer heights and derives positions from them. stack()
 * walks the sections once, writing section tops, the row tops of listed sections and footer tops.
 * The queries then binary-search those positions. A uniform section computes row tops by
 * multiplication and stays compact until a row gets a different height, when spellOut() turns it
 * into lists. The setters edit heights only, so stack() must run again before positions are read.
 */
#include "Platform/UI/TableGeometry.h"

#include <algorithm>

namespace ui {

namespace {

bool isUniform(const TableGeometry::Section &section)
{
    // A negative uniformHeight marks a listed section; zero is a valid uniform height.
    return section.uniformHeight >= 0;
}

qreal firstRowTop(const TableGeometry::Section &section)
{
    return section.top + section.headerHeight;
}

// Gives every row of a uniform section its own entry (tops are filled by the next stack).
void spellOut(TableGeometry::Section &section)
{
    if (!isUniform(section))
        return;
    section.rowHeights = QList<qreal>(section.uniformCount, section.uniformHeight);
    section.rowTops = QList<qreal>(section.uniformCount, 0);
    for (int r = 0; r < section.uniformCount; ++r)
        section.rowTops[r] = firstRowTop(section) + r * section.uniformHeight;
    // The count is reset last; from now on rowCount() reads the length of the lists.
    section.uniformHeight = -1;
    section.uniformCount = 0;
}

} // namespace

int TableGeometry::rowCount(const Section &section)
{
    return isUniform(section) ? section.uniformCount : int(section.rowHeights.size());
}

qreal TableGeometry::rowTop(const Section &section, int row)
{
    // Row 2 of a uniform section at top 100, with a 20-high header and 44-high rows, lies at 120 +
    // 88 = 208.
    return isUniform(section) ? firstRowTop(section) + row * section.uniformHeight : section.rowTops.at(row);
}

qreal TableGeometry::rowHeight(const Section &section, int row)
{
    return isUniform(section) ? section.uniformHeight : section.rowHeights.at(row);
}

int TableGeometry::rowCount(int section) const
{
    // A section index out of range counts as having no rows.
    return section >= 0 && section < _sections.size() ? rowCount(_sections.at(section)) : 0;
}

bool TableGeometry::isValid(const IndexPath &indexPath) const
{
    return indexPath.section >= 0 && indexPath.section < _sections.size() && indexPath.row >= 0
        && indexPath.row < rowCount(_sections.at(indexPath.section));
}

void TableGeometry::setRowHeight(const IndexPath &indexPath, qreal height)
{
    Section &section = _sections[indexPath.section];
    // Negative heights clamp to zero.
    height = qMax(0.0, height);
    // Giving a uniform row the height it already has keeps the compact form; any other height
    // first lists every row.
    if (isUniform(section) && height == section.uniformHeight)
        return;
    spellOut(section);
    section.rowHeights[indexPath.row] = height;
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
    height = qMax(0.0, height);
    // Inserting a row of the shared height only grows the count, so the section stays uniform.
    if (isUniform(section) && height == section.uniformHeight) {
        ++section.uniformCount;
        return;
    }
    spellOut(section);
    section.rowHeights.insert(indexPath.row, height);
    // The new row's top stays 0 until the next stack().
    section.rowTops.insert(indexPath.row, 0);
}

void TableGeometry::setUniformRowHeight(int section, qreal height)
{
    Section &target = _sections[section];
    // The count is read before the lists are cleared, so the rows are kept and only their heights
    // change.
    target.uniformCount = rowCount(target);
    target.uniformHeight = qMax(0.0, height);
    target.rowTops.clear();
    target.rowHeights.clear();
}

qreal TableGeometry::stack(qreal top)
{
    qreal y = top;
    for (Section &section : _sections) {
        section.top = y;
        y += section.headerHeight;
        if (isUniform(section)) {
            // A uniform section adds count times height, and no per-row tops are written.
            y += section.uniformCount * section.uniformHeight;
            section.footerTop = y;
            y += section.footerHeight;
            section.bottom = y;
            continue;
        }
        const qsizetype rows = section.rowHeights.size();
        // rowTops is resized to the length of rowHeights before it is written through a raw
        // pointer. Starting at 0 with a 20-high header, rows [44, 0, 30] and a 10-high footer give
        // tops [20, 64, 64], footerTop 94 and bottom 104.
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
    // An invalid path gives an empty rect.
    if (!isValid(indexPath))
        return {};
    const Section &section = _sections.at(indexPath.section);
    return {0, rowTop(section, indexPath.row), width, rowHeight(section, indexPath.row)};
}

int TableGeometry::firstSectionBelow(qreal y) const
{
    // With bottoms in ascending order, upper_bound finds the first section where y < bottom. A y
    // equal to a bottom therefore belongs to the next section.
    const auto it = std::upper_bound(_sections.cbegin(), _sections.cend(), y,
                                     [](qreal value, const Section &section) { return value < section.bottom; });
    return int(it - _sections.cbegin());
}

std::optional<IndexPath> TableGeometry::rowAt(qreal y) const
{
    const int s = firstSectionBelow(y);
    // A y above the first section's top, or at or past the last bottom, hits nothing.
    if (s >= _sections.size() || y < _sections.at(s).top)
        return std::nullopt;
    const Section &section = _sections.at(s);
    if (isUniform(section)) {
        // Points in the header and rows of zero height hold nothing, and the check also keeps the
        // division below from dividing by zero.
        if (section.uniformHeight <= 0 || y < firstRowTop(section))
            return std::nullopt;
        // With the first row at 120 and rows 44 high, y = 200 gives r = 1. A y in the footer gives
        // r >= count, which returns nullopt.
        const qsizetype r = qsizetype((y - firstRowTop(section)) / section.uniformHeight);
        return r < section.uniformCount ? std::optional<IndexPath>(IndexPath{s, int(r)}) : std::nullopt;
    }
    // The last row starting at or above y; zero-height rows before it hold no point.
    const auto it = std::upper_bound(section.rowTops.cbegin(), section.rowTops.cend(), y);
    if (it == section.rowTops.cbegin())
        return std::nullopt;
    const int r = int(it - section.rowTops.cbegin()) - 1;
    // A y past the found row's bottom lies in the footer.
    if (y < section.rowTops.at(r) + section.rowHeights.at(r))
        return IndexPath{s, r};
    return std::nullopt;
}

QList<IndexPath> TableGeometry::rowsBetween(qreal top, qreal bottom) const
{
    QList<IndexPath> rows;
    // The scan starts at the first section ending below `top` and stops at the first one starting
    // at or below `bottom`.
    for (int s = firstSectionBelow(top); s < _sections.size(); ++s) {
        const Section &section = _sections.at(s);
        if (section.top >= bottom)
            break;
        if (isUniform(section)) {
            // A zero-height uniform section has no rows to list, and skipping it avoids dividing
            // by zero.
            if (section.uniformHeight <= 0)
                continue;
            const qreal first = firstRowTop(section);
            // Row r reaches below `top` from r = floor((top - first) / height) on.
            qsizetype r = top > first ? qsizetype((top - first) / section.uniformHeight) : 0;
            // First row at 120, height 44, band [150, 260): r starts at 0, and rows 0 to 3 (tops
            // 120, 164, 208, 252) are listed if the section has that many.
            for (; r < section.uniformCount && first + r * section.uniformHeight < bottom; ++r)
                rows.append(IndexPath{s, int(r)});
            continue;
        }
        // First row whose bottom lies below `top`: bottoms grow with the index.
        const qsizetype count = section.rowTops.size();
        qsizetype low = 0;
        qsizetype high = count;
        while (low < high) {
            const qsizetype mid = (low + high) / 2;
            // A row whose bottom equals `top` lies above the half-open band.
            if (section.rowTops.at(mid) + section.rowHeights.at(mid) <= top)
                low = mid + 1;
            else
                high = mid;
        }
        for (qsizetype r = low; r < count && section.rowTops.at(r) < bottom; ++r) {
            // Zero-height rows inside the band are skipped, matching rowAt().
            if (section.rowHeights.at(r) > 0)
                rows.append(IndexPath{s, int(r)});
        }
    }
    return rows;
}

} // namespace ui
