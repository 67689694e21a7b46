#include "Platform/UI/TableSectionViews.h"

#include "Platform/UI/TableGeometry.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewDelegate.h"
#include "Platform/UI/View.h"

namespace ui {

void TableSectionViews::place(TableView *table, const TableGeometry &geometry, const QRectF &visible,
                              qreal pinnedTop, bool pinHeaders)
{
    const qreal width = visible.width();
    TableViewDelegate *delegate = table->delegate();
    for (int s = 0; s < geometry.sectionCount(); ++s) {
        const TableGeometry::Section &section = geometry.section(s);
        const bool inView = section.bottom > visible.top() && section.top < visible.bottom();

        if (inView && section.headerHeight > 0) {
            if (!_headers.contains(s)) {
                View *view = delegate ? delegate->viewForHeaderInSection(table, s) : nullptr;
                _headers.insert(s, view);
                if (view)
                    table->addSubview(view);
            }
            if (View *view = _headers.value(s)) {
                qreal y = section.top;
                if (pinHeaders)
                    y = qMin(qMax(section.top, pinnedTop), section.footerTop - section.headerHeight);
                view->setFrame(0, y, width, section.headerHeight);
                view->show();
                view->raise();
            }
        } else if (View *view = _headers.value(s)) {
            view->hide();
        }

        if (inView && section.footerHeight > 0) {
            if (!_footers.contains(s)) {
                View *view = delegate ? delegate->viewForFooterInSection(table, s) : nullptr;
                _footers.insert(s, view);
                if (view)
                    table->addSubview(view);
            }
            if (View *view = _footers.value(s)) {
                view->setFrame(0, section.footerTop, width, section.footerHeight);
                view->show();
            }
        } else if (View *view = _footers.value(s)) {
            view->hide();
        }
    }
}

void TableSectionViews::clear()
{
    const auto drop = [](QHash<int, QPointer<View>> &views) {
        for (const auto &view : std::as_const(views)) {
            if (view) {
                view->hide();
                view->deleteLater();
            }
        }
        views.clear();
    };
    drop(_headers);
    drop(_footers);
}

} // namespace ui
