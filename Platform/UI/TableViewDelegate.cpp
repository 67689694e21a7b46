/*
 * Supplies the default row, header and footer heights: each one ignores its index and returns the
 * matching height set on the table itself.
 */
#include "Platform/UI/TableViewDelegate.h"

#include "Platform/UI/TableView.h"

namespace ui {

qreal TableViewDelegate::heightForRowAtIndexPath(TableView *tableView, const IndexPath &)
{
    return tableView->rowHeight();
}

qreal TableViewDelegate::heightForHeaderInSection(TableView *tableView, int)
{
    return tableView->sectionHeaderHeight();
}

qreal TableViewDelegate::heightForFooterInSection(TableView *tableView, int)
{
    return tableView->sectionFooterHeight();
}

} // namespace ui
