/*
 * A grouped table screen of on/off rows that borrows the threshold screen's colours. viewDidLoad
 * sets the title, back item and right button, then fills the data source and reloads. The table
 * callbacks read dataSource() as a list of sections, each a list of row maps for AlertSwitchCell.
 * Each cell's toggles go into _dictSetting under the key settingKey gives its position, but only
 * while that map exists.
 */
#include "Classes/Alerts/AlertSettingsScreen.h"

#include "Classes/Alerts/AlertSwitchCell.h"
#include "Classes/Alerts/AlertThresholdScreen.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/TableView.h"


namespace alerts {

AlertSettingsScreen::AlertSettingsScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
    setTableViewStyle(kTableViewStyleGrouped);
}

QString AlertSettingsScreen::settingKey(int section, int row)
{
    static const QStringList keys{QStringLiteral("StockSell"), QStringLiteral("StockBuy"), QStringLiteral("TopicSell"),
                                  QStringLiteral("TopicBuy")};
    // Two rows a section map onto the flat list: section 1, row 1 gives 3, "TopicBuy"; section 2
    // or a negative index falls outside and gives an empty key.
    const int index = section * 2 + row;
    return index >= 0 && index < keys.size() ? keys.at(index) : QString();
}

void AlertSettingsScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    setTitle(QStringLiteral("个股提醒"));
    tableView()->setBackgroundColor(AlertThresholdScreen::kTableBackground);
    setBackNavigationItem();
    setRightNavigationItemBarTitle(QStringLiteral("保存"), Qt::white);
    loadDataSource();
    tableView()->reloadData();
}

void AlertSettingsScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseListScreen::viewWillLayoutSubviews();
    tableView()->setFrame(view()->bounds());
}

void AlertSettingsScreen::loadDataSource()
{
    // The stored profile holds no alert settings to build rows from.
    (void)core::storage::SettingsStore::getUserInfoModel();
    setDataSource({});
}

void AlertSettingsScreen::rightButtonClick(ui::View *)
{
    // No request saves these settings: the account's settings call carries none, so
    // the success alert is never shown.
    (void)core::storage::SettingsStore::getUserInfoModel();
}

int AlertSettingsScreen::numberOfSectionsInTableView(ui::TableView *)
{
    return int(dataSource().size());
}

int AlertSettingsScreen::numberOfRowsInSection(ui::TableView *, int section)
{
    return section < dataSource().size() ? int(dataSource().at(section).toList().size()) : 0;
}

ui::TableViewCell *AlertSettingsScreen::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<AlertSwitchCell>(AlertSwitchCell::kIdentifier);
    cell->setBackgroundColor(AlertThresholdScreen::kRowBackground);
    // value() yields an empty QVariant for a missing position, so such a cell shows no caption and
    // an off switch.
    cell->configureCell(dataSource().value(indexPath.section).toList().value(indexPath.row));
    const QString key = settingKey(indexPath.section, indexPath.row);
    // Added to reuseDisposables, so the listener ends when the cell is reused; guard drops events
    // once this screen is gone, and the key is captured per row.
    cell->reuseDisposables() += cell->switchSignal().subscribe(reactive::guard(this, [this, key](const bool &on) {
        if (_dictSetting)
            _dictSetting->insert(key, on);
    }));
    return cell;
}

qreal AlertSettingsScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kRowHeight;
}

qreal AlertSettingsScreen::heightForHeaderInSection(ui::TableView *, int section)
{
    // The first section sits flush at the top; later ones get a 12-point gap.
    return section == 0 ? 0 : kHeaderHeight;
}

qreal AlertSettingsScreen::heightForFooterInSection(ui::TableView *, int)
{
    return 0;
}

} // namespace alerts
