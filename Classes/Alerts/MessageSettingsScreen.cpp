/*
 * Shows two alert switch rows in a grouped table on a light grey background. viewDidLoad builds
 * the rows with AlertThresholdScreen::switchRow and then reloads the table. Every row is an
 * AlertSwitchCell of fixed height under a fixed-height header, with no footer.
 */
#include "Classes/Alerts/MessageSettingsScreen.h"

#include "Classes/Alerts/AlertSwitchCell.h"
#include "Classes/Alerts/AlertThresholdScreen.h"
#include "Platform/UI/TableView.h"

namespace alerts {

MessageSettingsScreen::MessageSettingsScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
    // The grouped style has to be set here, before the view loads, so that the table is created
    // with it.
    setTableViewStyle(kTableViewStyleGrouped);
}

void MessageSettingsScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    setTitle(QStringLiteral("提醒设置"));
    setBackNavigationItem();
    tableView()->setBackgroundColor(QColor(241, 241, 241));
    // The rows must be in the data source before reloadData, or the first reload counts zero rows
    // and shows an empty table.
    loadDataSource();
    tableView()->reloadData();
}

void MessageSettingsScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseListScreen::viewWillLayoutSubviews();
    // The table is resized to the whole view on every layout pass, so it follows rotation and
    // resizing.
    tableView()->setFrame(view()->bounds());
}

void MessageSettingsScreen::loadDataSource()
{
    setDataSource({
        AlertThresholdScreen::switchRow(QStringLiteral("日涨跌幅超过(7%):"), true),
        AlertThresholdScreen::switchRow(QStringLiteral("涨跌停提醒"), false),
    });
}

int MessageSettingsScreen::numberOfRowsInSection(ui::TableView *, int)
{
    // The section argument is ignored, so every section the table asks about gets the full count
    // of the data source.
    return int(dataSource().size());
}

ui::TableViewCell *MessageSettingsScreen::cellForRowAtIndexPath(ui::TableView *tableView,
                                                                  const ui::IndexPath &indexPath)
{
    // A cell is reused by the AlertSwitchCell identifier and then fully reset below, so nothing
    // from its earlier row stays on it.
    auto *cell = tableView->dequeueReusableCell<AlertSwitchCell>(AlertSwitchCell::kIdentifier);
    cell->setBackgroundColor(Qt::white);
    cell->configureCell(dataSource().value(indexPath.row));
    return cell;
}

qreal MessageSettingsScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kRowHeight;
}

qreal MessageSettingsScreen::heightForHeaderInSection(ui::TableView *, int)
{
    return kHeaderHeight;
}

qreal MessageSettingsScreen::heightForFooterInSection(ui::TableView *, int)
{
    return 0;
}

} // namespace alerts
