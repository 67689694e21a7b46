/*
 * Builds the message centre: a fixed three-row list of categories whose taps push a
 * MessageListScreen for that category, and a right bar button that flips the alert push setting
 * through AlertRequests and the settings store. viewDidLoad sets up the table, marks stored
 * messages read, creates the request object and fills the rows; rightButtonClick does nothing
 * until that request object exists. The row order set in loadDataSource is the order categoryOfRow
 * maps to categories, so the two must change together.
 */
#include "Classes/Alerts/MessageCentreScreen.h"

#include "Classes/Alerts/MessageCategoryCell.h"
#include "Classes/Alerts/MessageListScreen.h"
#include "Classes/Core/Models/AlertMessageRecord.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"

#include <QVariantMap>

namespace alerts {

namespace {

// The row dictionary that MessageCategoryCell::configureCell reads, and whose title
// didSelectRowAtIndexPath reads back for the pushed list.
QVariantMap rowModel(const QString &title, const QString &icon)
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("icon"), icon}};
}

} // namespace

MessageCentreScreen::MessageCentreScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
}

MessageCentreScreen::~MessageCentreScreen() = default;

bool MessageCentreScreen::alertsOn()
{
    const int key = core::storage::SettingsStore::kAlertPushEnabledKey;
    // A missing value counts as on: never stored gives true, a stored NO gives false, a stored YES
    // gives true.
    return !core::storage::SettingsStore::valueForKey(key).isValid() || core::storage::SettingsStore::boolForKey(key);
}

QString MessageCentreScreen::switchTitle(bool on)
{
    return on ? QStringLiteral("关闭提醒") : QStringLiteral("打开提醒");
}

int MessageCentreScreen::categoryOfRow(int row)
{
    switch (row) {
    case 0:
        return int(core::models::AlertMessageRecord::kTypeAnnouncement);
    case 1:
        return int(core::models::AlertMessageRecord::kTypePrice);
    case 2:
        return int(core::models::AlertMessageRecord::kTypeStrategy);
    default:
        // Any row outside 0 to 2 gets 0, which matches none of the three categories.
        return 0;
    }
}

void MessageCentreScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    setTitle(QStringLiteral("消息"));
    tableView()->setBackgroundColor(kBackground);
    // Every row is one height: the table need not ask each row.
    tableView()->setRowHeight(MessageCategoryCell::kRowHeight);
    tableView()->setUniformRowHeights(true);
    setBackNavigationItem();
    // Titles the switch from the stored state, so on a first launch it reads "关闭提醒".
    setRightNavigationItemBarTitle(switchTitle(alertsOn()), kAccentBlue);
    // Marks every message read; one the database refuses stays unread, and the user is told.
    if (!core::storage::DatabaseStore::shareManager().setMessageHasRead())
        showWriteFailed(view());
    // Created here rather than in the constructor; until this line runs, rightButtonClick returns
    // at once.
    _viewModel = std::make_unique<AlertRequests>();
    loadDataSource();
    tableView()->reloadData();
}

void MessageCentreScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseListScreen::viewWillLayoutSubviews();
    tableView()->setFrame(view()->bounds());
}

void MessageCentreScreen::loadDataSource()
{
    setDataSource({
        rowModel(QStringLiteral("公司公告"), QStringLiteral("announcement_am_icon.png")),
        rowModel(QStringLiteral("股价"), QStringLiteral("stockPrice_am_icon.png")),
        rowModel(QStringLiteral("策略"), QStringLiteral("strategy_am_icon.png")),
    });
}

void MessageCentreScreen::rightButtonClick(ui::View *)
{
    if (!_viewModel)
        return;
    // The state is read at tap time and captured, so the success callback stores the opposite of
    // the value that was sent.
    const bool on = alertsOn();
    // Only the title change goes through the guard tied to this screen; the settings write in the
    // success callback does not.
    const auto showSwitched = reactive::guard(this, [this, on] {
        setRightNavigationItemBarTitle(switchTitle(!on), kAccentBlue);
    });
    _viewModel->userAlertMessageSetting(on).startDetached(
        "the server's answer is stored even when the user has left by then, so the stored "
        "switch keeps telling what the server does",
        [showSwitched, on](const QJsonObject &) {
            core::storage::SettingsStore::setBool(!on, core::storage::SettingsStore::kAlertPushEnabledKey);
            showSwitched();
        },
        [](const reactive::Error &) {});
}

int MessageCentreScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return int(dataSource().size());
}

ui::TableViewCell *MessageCentreScreen::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<MessageCategoryCell>(MessageCategoryCell::kIdentifier);
    // A row past the data gets its cell back unconfigured instead of an out-of-range read.
    if (indexPath.row < dataSource().size())
        cell->configureCell(dataSource().at(indexPath.row));
    return cell;
}

qreal MessageCentreScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    // The same constant as the uniform row height set in viewDidLoad.
    return MessageCategoryCell::kRowHeight;
}

qreal MessageCentreScreen::heightForHeaderInSection(ui::TableView *, int)
{
    // No header or footer space around the rows.
    return 0;
}

qreal MessageCentreScreen::heightForFooterInSection(ui::TableView *, int)
{
    return 0;
}

void MessageCentreScreen::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    // Deselects first so the row does not stay highlighted, even when the tap is then ignored.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row >= dataSource().size() || !navigationController())
        return;
    auto *list = new MessageListScreen();
    // The type is set before the push, since the list reads it when it loads.
    list->setAlertMessageType(categoryOfRow(indexPath.row));
    // The pushed list is titled with the row's own text: row 1 gives "股价".
    list->setTitle(dataSource().at(indexPath.row).toMap().value(QStringLiteral("title")).toString());
    navigationController()->pushViewController(list, true);
}

} // namespace alerts
