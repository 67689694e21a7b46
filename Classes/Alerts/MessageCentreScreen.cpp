#include "Classes/Alerts/MessageCentreScreen.h"

#include "Classes/Alerts/MessageCategoryCell.h"
#include "Classes/Alerts/MessageListScreen.h"
#include "Classes/Core/Models/AlertMessageRecord.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"

#include <QPointer>
#include <QVariantMap>

namespace {

QVariantMap rowModel(const QString &title, const QString &icon)
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("icon"), icon}};
}

} // namespace

QVNAlertMessgeVC::QVNAlertMessgeVC(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
}

QVNAlertMessgeVC::~QVNAlertMessgeVC() = default;

bool QVNAlertMessgeVC::alertsOn()
{
    const int key = CustomUserDefault::kAlertPushEnabledKey;
    return !CustomUserDefault::valueForKey(key).isValid() || CustomUserDefault::boolForKey(key);
}

QString QVNAlertMessgeVC::switchTitle(bool on)
{
    return on ? QStringLiteral("关闭提醒") : QStringLiteral("打开提醒");
}

int QVNAlertMessgeVC::categoryOfRow(int row)
{
    switch (row) {
    case 0:
        return int(QVNAlertMessageModel::kTypeAnnouncement);
    case 1:
        return int(QVNAlertMessageModel::kTypePrice);
    case 2:
        return int(QVNAlertMessageModel::kTypeStrategy);
    default:
        return 0;
    }
}

void QVNAlertMessgeVC::viewDidLoad()
{
    QVNBaseTableViewVC::viewDidLoad();
    setTitle(QStringLiteral("消息"));
    tableView()->setBackgroundColor(kBackground);
    // Every row is one height: the table need not ask each row.
    tableView()->setRowHeight(QVNAlertMessageCell::kRowHeight);
    tableView()->setUniformRowHeights(true);
    setBackNavigationItem();
    setRightNavigationItemBarTitle(switchTitle(alertsOn()), kAccentBlue);
    SqlManager::shareManager().setMessageHasReaded();
    _viewModel = std::make_unique<QVNAlertMessageViewModel>();
    loadDataSource();
    tableView()->reloadData();
}

void QVNAlertMessgeVC::viewWillLayoutSubviews()
{
    QVNBaseTableViewVC::viewWillLayoutSubviews();
    tableView()->setFrame(view()->bounds());
}

void QVNAlertMessgeVC::loadDataSource()
{
    setDataSource({
        rowModel(QStringLiteral("公司公告"), QStringLiteral("announcement_am_icon.png")),
        rowModel(QStringLiteral("股价"), QStringLiteral("stockPrice_am_icon.png")),
        rowModel(QStringLiteral("策略"), QStringLiteral("strategy_am_icon.png")),
    });
}

void QVNAlertMessgeVC::rightButtonClick(ui::View *)
{
    if (!_viewModel)
        return;
    const bool on = alertsOn();
    QPointer<QVNAlertMessgeVC> self(this);
    // Not disposed with the screen: the server's answer is stored even when the user
    // has left by then, so key 4 keeps telling what the server does.
    (void)_viewModel->userAlertMessageSetting(on).subscribe(
        [self, on](const QJsonObject &) {
            CustomUserDefault::setBool(!on, CustomUserDefault::kAlertPushEnabledKey);
            if (self)
                self->setRightNavigationItemBarTitle(switchTitle(!on), kAccentBlue);
        },
        [](const rx::Error &) {});
}

int QVNAlertMessgeVC::numberOfRowsInSection(ui::TableView *, int)
{
    return int(dataSource().size());
}

ui::TableViewCell *QVNAlertMessgeVC::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<QVNAlertMessageCell>(QVNAlertMessageCell::kIdentifier);
    if (indexPath.row < dataSource().size())
        cell->configureCell(dataSource().at(indexPath.row));
    return cell;
}

qreal QVNAlertMessgeVC::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return QVNAlertMessageCell::kRowHeight;
}

qreal QVNAlertMessgeVC::heightForHeaderInSection(ui::TableView *, int)
{
    return 0;
}

qreal QVNAlertMessgeVC::heightForFooterInSection(ui::TableView *, int)
{
    return 0;
}

void QVNAlertMessgeVC::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row >= dataSource().size() || !navigationController())
        return;
    auto *list = new QVNAlertMessageListVC();
    list->setAlertMessageType(categoryOfRow(indexPath.row));
    list->setTitle(dataSource().at(indexPath.row).toMap().value(QStringLiteral("title")).toString());
    navigationController()->pushViewController(list, true);
}
