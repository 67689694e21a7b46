#pragma once

#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QString>

namespace ui {

class TableGeometry;
class TableView;
class View;

// The header and footer views of a table's sections: asked from the delegate when their
// section first comes into view, owned by the table. A full reload retires them: each
// section's views are asked again when next placed, and the delegate may take its old
// view back by identifier (TableView::dequeueReusableHeaderFooterView), which then stays
// where it is, so a press on it survives the reload. A retired view not taken back goes.
class TableSectionViews {
public:
    [[nodiscard]] View *header(int section) const { return _headers.value(section).view; }
    [[nodiscard]] View *footer(int section) const { return _footers.value(section).view; }

    // Shows the views of the sections reaching into `visible` and hides the others. With
    // `pinHeaders` (plain tables) a header stays at `pinnedTop` while its section scrolls.
    void place(TableView *table, const TableGeometry &geometry, const QRectF &visible, qreal pinnedTop,
               bool pinHeaders);
    // Every view is asked again at the next place().
    void retire();
    // While a section's view is being asked: that section's retired view of `identifier`.
    [[nodiscard]] View *dequeue(const QString &identifier);

private:
    enum class Kind { Header, Footer };
    struct Entry {
        QPointer<View> view;
        QString identifier;
    };
    using Entries = QHash<int, Entry>;

    Entry ask(TableView *table, Kind kind, int section);
    Entries &retired(Kind kind) { return kind == Kind::Header ? _retiredHeaders : _retiredFooters; }
    // Deletes the views of `entries` that no section shows now.
    void drop(Entries &entries);
    [[nodiscard]] bool isShown(const View *view) const;

    Entries _headers;
    Entries _footers;
    Entries _retiredHeaders;
    Entries _retiredFooters;
    // The section being asked, and the identifier its delegate dequeued with.
    struct Asking {
        Kind kind = Kind::Header;
        int section = -1;
        QString identifier;
        bool active = false;
    } _asking;
};

} // namespace ui
