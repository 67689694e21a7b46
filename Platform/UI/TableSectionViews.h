#pragma once

#include <QHash>
#include <QPointer>
#include <QRectF>

namespace ui {

class TableGeometry;
class TableView;
class View;

// The header and footer views of a table's sections: asked from the delegate when their
// section first comes into view, kept (owned by the table) until the next full reload.
class TableSectionViews {
public:
    [[nodiscard]] View *header(int section) const { return _headers.value(section); }
    [[nodiscard]] View *footer(int section) const { return _footers.value(section); }

    // Shows the views of the sections reaching into `visible` and hides the others. With
    // `pinHeaders` (plain tables) a header stays at `pinnedTop` while its section scrolls.
    void place(TableView *table, const TableGeometry &geometry, const QRectF &visible, qreal pinnedTop,
               bool pinHeaders);
    void clear();

private:
    QHash<int, QPointer<View>> _headers;
    QHash<int, QPointer<View>> _footers;
};

} // namespace ui
