#include "Classes/Alerts/AlertSettingsScreen.h"

#include "Classes/Alerts/AlertThresholdScreen.h"
#include "Classes/Alerts/AlertSwitchCell.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/UI/TableView.h"

#include <QPointer>

QVNAlertSettingVC::QVNAlertSettingVC(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
    setTableViewStyle(kTableViewStyleGrouped);
}

QString QVNAlertSettingVC::settingKey(int section, int row)
{
    static const QStringList keys{QStringLiteral("StockSell"), QStringLiteral("StockBuy"), QStringLiteral("TopicSell"),
                                  QStringLiteral("TopicBuy")};
    const int index = section * 2 + row;
    return index >= 0 && index < keys.size() ? keys.at(index) : QString();
}

void QVNAlertSettingVC::viewDidLoad()
{
    QVNBaseTableViewVC::viewDidLoad();
    setTitle(QStringLiteral("个股提醒"));
    tableView()->setBackgroundColor(QVNAlertThresholdVC::kTableBackground);
    setBackNavigationItem();
    setRightNavigationItemBarTitle(QStringLiteral("保存"), Qt::white);
    loadDataSource();
    tableView()->reloadData();
}

void QVNAlertSettingVC::viewWillLayoutSubviews()
{
    QVNBaseTableViewVC::viewWillLayoutSubviews();
    tableView()->setFrame(view()->bounds());
}

void QVNAlertSettingVC::loadDataSource()
{
    // The stored profile holds no alert settings to build rows from.
    (void)CustomUserDefault::getUserInfoModel();
    setDataSource({});
}

void QVNAlertSettingVC::rightButtonClick(ui::View *)
{
    // No request saves these settings: the account's settings call carries none, so
    // the success alert is never shown.
    (void)CustomUserDefault::getUserInfoModel();
}

int QVNAlertSettingVC::numberOfSectionsInTableView(ui::TableView *)
{
    return int(dataSource().size());
}

int QVNAlertSettingVC::numberOfRowsInSection(ui::TableView *, int section)
{
    return section < dataSource().size() ? int(dataSource().at(section).toList().size()) : 0;
}

ui::TableViewCell *QVNAlertSettingVC::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<QVNSwitchCell>(QVNSwitchCell::kIdentifier);
    cell->setBackgroundColor(QVNAlertThresholdVC::kRowBackground);
    cell->configureCell(dataSource().value(indexPath.section).toList().value(indexPath.row));
    const QString key = settingKey(indexPath.section, indexPath.row);
    QPointer<QVNAlertSettingVC> self(this);
    cell->reuseDisposables() += cell->switchSignal().subscribe([self, key](const bool &on) {
        if (self && self->_dictSetting)
            self->_dictSetting->insert(key, on);
    });
    return cell;
}

qreal QVNAlertSettingVC::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kRowHeight;
}

qreal QVNAlertSettingVC::heightForHeaderInSection(ui::TableView *, int section)
{
    return section == 0 ? 0 : kHeaderHeight;
}

qreal QVNAlertSettingVC::heightForFooterInSection(ui::TableView *, int)
{
    return 0;
}
