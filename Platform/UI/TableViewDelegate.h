#pragma once

#include <QtGlobal>

namespace ui {

class TableView;
class TableViewCell;
class View;
struct IndexPath;

// Heights, section views and row events of a table; every method has a default. The
// table does not own its delegate; clear it before the delegate goes away. Scrolling
// is reported by the table's ScrollView signals (didScroll, didEndDragging, ...).
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;

    // Defaults: the table's rowHeight(), sectionHeaderHeight(), sectionFooterHeight().
    virtual qreal heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath);
    virtual qreal heightForHeaderInSection(TableView *tableView, int section);
    virtual qreal heightForFooterInSection(TableView *tableView, int section);
    // Views shown above and below a section, sized to its header or footer height;
    // the table owns them until the next reload.
    virtual View *viewForHeaderInSection(TableView *, int) { return nullptr; }
    virtual View *viewForFooterInSection(TableView *, int) { return nullptr; }

    virtual void willDisplayCell(TableView *, TableViewCell *, const IndexPath &) {}
    // A tap on a row (the row is selected when this runs).
    virtual void didSelectRowAtIndexPath(TableView *, const IndexPath &) {}
};

} // namespace ui
