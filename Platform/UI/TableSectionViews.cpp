/*
 * Keeps header and footer views by section index and hides those of sections out of view. The
 * table's delegate is asked for a section's view only the first time that section comes into view
 * with a nonzero height. retire() sets the current maps aside on reload. While ask() runs,
 * dequeue() can hand the delegate the retired view of the same kind and section when its
 * identifier matches. Retired views that are not reused are deleted once no live entry holds them.
 */
#include "Platform/UI/TableSectionViews.h"

#include "Platform/UI/TableGeometry.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewDelegate.h"
#include "Platform/UI/View.h"

#include <algorithm>
#include <utility>

namespace ui {

void TableSectionViews::place(TableView *table, const TableGeometry &geometry, const QRectF &visible,
                              qreal pinnedTop, bool pinHeaders)
{
    const qreal width = visible.width();
    for (int s = 0; s < geometry.sectionCount(); ++s) {
        const TableGeometry::Section &section = geometry.section(s);
        // A section counts as in view if any part of it, header and footer included, overlaps the
        // visible band.
        const bool inView = section.bottom > visible.top() && section.top < visible.bottom();

        if (inView && section.headerHeight > 0) {
            // Each section is asked only once. A null answer is stored too, so the delegate is not
            // asked again until retire().
            if (!_headers.contains(s))
                _headers.insert(s, ask(table, Kind::Header, s));
            if (View *view = _headers.value(s).view) {
                qreal y = section.top;
                if (pinHeaders)
                    y = qMin(qMax(section.top, pinnedTop), section.footerTop - section.headerHeight);
                view->setFrame(0, y, width, section.headerHeight);
                view->show();
                // Raising the header keeps rows that scroll under a pinned header beneath it.
                view->raise();
            }
        } else if (View *view = _headers.value(s).view) {
            view->hide();
        }

        if (inView && section.footerHeight > 0) {
            if (!_footers.contains(s))
                _footers.insert(s, ask(table, Kind::Footer, s));
            if (View *view = _footers.value(s).view) {
                view->setFrame(0, section.footerTop, width, section.footerHeight);
                view->show();
            }
        } else if (View *view = _footers.value(s).view) {
            view->hide();
        }
    }
    // Retired views of sections out of view (or gone) are not taken back: nothing can be
    // pressing them.
    drop(_retiredHeaders);
    drop(_retiredFooters);
}

TableSectionViews::Entry TableSectionViews::ask(TableView *table, Kind kind, int section)
{
    TableViewDelegate *delegate = table->delegate();
    // Marks an ask in progress, so dequeue() knows which kind and section it serves and records
    // the identifier it is called with.
    _asking = Asking{kind, section, QString(), true};
    QPointer<View> view;
    if (delegate) {
        view = kind == Kind::Header ? delegate->viewForHeaderInSection(table, section)
                                    : delegate->viewForFooterInSection(table, section);
    }
    // std::exchange ends the ask, so a dequeue() call outside it returns null.
    Entry entry{view, std::exchange(_asking, Asking()).identifier};
    Entry old = retired(kind).take(section);
    // A retired view that the delegate did not reuse is deleted, unless a live entry still shows
    // it.
    if (old.view && old.view != view && !isShown(old.view)) {
        old.view->hide();
        old.view->deleteLater();
    }
    // A view the delegate returns is added to the table when it is not already the table's child.
    if (view && view->parentWidget() != table)
        table->addSubview(view);
    return entry;
}

View *TableSectionViews::dequeue(const QString &identifier)
{
    if (!_asking.active)
        return nullptr;
    _asking.identifier = identifier;
    const Entry old = retired(_asking.kind).value(_asking.section);
    // Only an identifier equal to the retired view's matches, and the caller gets that same view
    // object back.
    return old.view && old.identifier == identifier ? old.view.data() : nullptr;
}

void TableSectionViews::retire()
{
    // What an earlier reload retired and nobody placed since goes now.
    drop(_retiredHeaders);
    drop(_retiredFooters);
    // The live maps become the retired ones and start empty, so the next place() asks again for
    // every section in view.
    _retiredHeaders = std::exchange(_headers, {});
    _retiredFooters = std::exchange(_footers, {});
}

bool TableSectionViews::isShown(const View *view) const
{
    const auto holds = [view](const Entries &entries) {
        return std::any_of(entries.begin(), entries.end(), [view](const Entry &e) { return e.view == view; });
    };
    return holds(_headers) || holds(_footers);
}

void TableSectionViews::drop(Entries &entries)
{
    const Entries dropped = std::exchange(entries, {});
    for (const Entry &entry : dropped) {
        // A view still held by a live entry is kept, so a view the delegate moved to another
        // section survives.
        if (entry.view && !isShown(entry.view)) {
            entry.view->hide();
            entry.view->deleteLater();
        }
    }
}

} // namespace ui
