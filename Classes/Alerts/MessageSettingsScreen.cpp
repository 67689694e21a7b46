#include "Classes/Alerts/MessageSettingsScreen.h"

#include "Classes/Alerts/AlertThresholdScreen.h"
#include "Classes/Alerts/AlertSwitchCell.h"
#include "Platform/UI/TableView.h"

QVNAlertMessageSettingVC::QVNAlertMessageSettingVC(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
    setTableViewStyle(kTableViewStyleGrouped);
}

void QVNAlertMessageSettingVC::viewDidLoad()
{
    QVNBaseTableViewVC::viewDidLoad();
    setTitle(QStringLiteral("提醒设置"));
    setBackNavigationItem();
    tableView()->setBackgroundColor(QColor(241, 241, 241));
    loadDataSource();
    tableView()->reloadData();
}

void QVNAlertMessageSettingVC::viewWillLayoutSubviews()
{
    QVNBaseTableViewVC::viewWillLayoutSubviews();
    tableView()->setFrame(view()->bounds());
}

void QVNAlertMessageSettingVC::loadDataSource()
{
    setDataSource({
        QVNAlertThresholdVC::switchRow(QStringLiteral("日涨跌幅超过(7%):"), true),
        QVNAlertThresholdVC::switchRow(QStringLiteral("涨跌停提醒"), false),
    });
}

int QVNAlertMessageSettingVC::numberOfRowsInSection(ui::TableView *, int)
{
    return int(dataSource().size());
}

ui::TableViewCell *QVNAlertMessageSettingVC::cellForRowAtIndexPath(ui::TableView *tableView,
                                                                  const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<QVNSwitchCell>(QVNSwitchCell::kIdentifier);
    cell->setBackgroundColor(Qt::white);
    cell->configureCell(dataSource().value(indexPath.row));
    return cell;
}

qreal QVNAlertMessageSettingVC::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kRowHeight;
}

qreal QVNAlertMessageSettingVC::heightForHeaderInSection(ui::TableView *, int)
{
    return kHeaderHeight;
}

qreal QVNAlertMessageSettingVC::heightForFooterInSection(ui::TableView *, int)
{
    return 0;
}
