/*
 * Takes the push events the delegate forwards and turns each message's pushData into an alert
 * message record. It stores the record in the database, marked read only when the matching alert
 * list is already on view. When the app is not active, it also opens the message's screen from the
 * root. A device token is kept in settings and, for a logged-in user, uploaded to the server.
 * Inbox queries pass straight through to DatabaseStore. Screen state comes from the AppDelegate
 * singleton, so a screen opens only while a delegate with a root controller exists.
 */
#include "Classes/Core/Shell/PushCentre.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Shell/AppDelegate.h"
#include "Classes/Core/BaseUI/BaseScreen.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/BaseUI/ScreenRole.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace core::shell {

namespace {

// The device token is posted to this path under this parameter, as a lowercase hexadecimal string.
constexpr char kUploadPath[] = "pushTokens";
constexpr char kUploadParameter[] = "deviceToken";
// These are the values written to hasRead.
constexpr qint64 kRead = 1;
constexpr qint64 kUnread = 0;

bool applicationIsActive()
{
    return ui::Application::sharedApplication().applicationState() == ui::Application::State::Active;
}

// The alert message list on view, or null.
const core::baseui::HasScreenRole *visibleAlertMessageList()
{
    // The result is null when there is no delegate or the visible screen's role is not
    // AlertMessageList. Otherwise roleOf gives the screen's role, whose alertMessageType the
    // caller compares with the message's type.
    const AppDelegate *delegate = AppDelegate::shareAppDelegate();
    if (!delegate || !delegate->isInViewController(core::baseui::ScreenRole::AlertMessageList))
        return nullptr;
    return core::baseui::roleOf(delegate->visibleViewController());
}

} // namespace

PushCentre &PushCentre::shareCenter()
{
    // Built on first use; every caller shares this one instance.
    static PushCentre instance;
    return instance;
}

QString PushCentre::deviceTokenString(const QByteArray &deviceToken)
{
    // For example, the bytes 0x0a 0xff give "0aff", and an empty token gives an empty string.
    return QString::fromLatin1(deviceToken.toHex());
}

QString PushCentre::listTitleForType(qint64 messageType)
{
    // Any other type, unknown ones included, gives an empty title.
    switch (messageType) {
    case core::models::AlertMessageRecord::kTypeAnnouncement:
        return QStringLiteral("公告");
    case core::models::AlertMessageRecord::kTypeStrategy:
        return QStringLiteral("策略");
    case core::models::AlertMessageRecord::kTypePrice:
        return QStringLiteral("股价");
    default:
        return QString();
    }
}

void PushCentre::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken)
{
    // The token is stored before the login check, so it is kept even when nothing is uploaded.
    core::storage::SettingsStore::setValue(deviceToken, core::storage::SettingsStore::kDeviceTokenKey);
    if (core::storage::SettingsStore::getLoginToken().isEmpty())
        return;
    // The upload starts when it is made; its answer is not looked at.
    (void)core::network::HttpClient::shareRequest().postWithMethod(
        QString::fromLatin1(kUploadPath), {{QString::fromLatin1(kUploadParameter), deviceTokenString(deviceToken)}});
}

void PushCentre::didFailToRegisterForRemoteNotificationsWithError(const reactive::Error &error)
{
    Q_UNUSED(error);
}

void PushCentre::didReceiveRemoteNotification(const QVariantMap &userInfo)
{
    // A screen opens only when the app is not active. While the app is active, this method stores
    // the message and shows nothing.
    const auto message = saveMessage(userInfo);
    if (message && !applicationIsActive())
        showStockScreen(*message);
}

// A message in the launch options is stored, but no screen is opened here.
void PushCentre::didFinishLaunchingWithOptions(const QVariantMap &launchOptions)
{
    (void)saveMessage(launchOptions);
}

std::optional<core::models::AlertMessageRecord> PushCentre::alertMessageFromUserInfo(const QVariantMap &userInfo)
{
    // pushData may be a map or JSON text in a string or byte array. A missing or null value gives
    // no record.
    const QVariant pushData = userInfo.value(QString::fromLatin1(kPushDataKey));
    if (!pushData.isValid() || pushData.isNull())
        return std::nullopt;
    if (pushData.typeId() == QMetaType::QVariantMap)
        return foundation::mapModel<core::models::AlertMessageRecord>(QJsonObject::fromVariantMap(pushData.toMap()));
    // Types other than map, string and byte array give no record.
    if (pushData.typeId() != QMetaType::QString && pushData.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return foundation::mapModel<core::models::AlertMessageRecord>(pushData.toString().toUtf8());
}

std::optional<core::models::AlertMessageRecord> PushCentre::saveMessage(const QVariantMap &userInfo)
{
    // Without the key, the notification is not a push message. It is ignored without a log line.
    if (!userInfo.contains(QString::fromLatin1(kPushDataKey)))
        return std::nullopt;
    auto message = alertMessageFromUserInfo(userInfo);
    if (!message) {
        // A message that cannot be read would be an empty row in the inbox and a
        // screen without a stock; keep nothing of it.
        qInfo().noquote() << "push: pushData is not an alert message; not stored";
        return std::nullopt;
    }
    // A message counts as read on arrival only when the alert list on view shows the same type,
    // for example a price message while the price list is open. A message without a type stays
    // unread.
    bool read = false;
    if (const core::baseui::HasScreenRole *list = visibleAlertMessageList())
        read = message->messageType && *message->messageType == list->alertMessageType();
    message->hasRead = read ? kRead : kUnread;
    // A failed save is reported, but the message is still returned. The caller can therefore still
    // open its screen.
    if (!core::storage::DatabaseStore::shareManager().saveAlertMessage(*message)) {
        // Not in the inbox: the user is told while the app is on screen. The screen it
        // opens (a stock's, or the announcement list) still opens.
        qWarning().noquote() << "push: the alert message could not be stored";
        const AppDelegate *delegate = AppDelegate::shareAppDelegate();
        // When the delegate or its window is gone, the application's key window is used instead.
        core::baseui::BaseScreen::showWriteFailed(delegate && delegate->window() ? delegate->window()
                                                                   : ui::Application::sharedApplication().keyWindow());
    }
    return message;
}

void PushCentre::showStockScreen(const core::models::AlertMessageRecord &message)
{
    AppDelegate *delegate = AppDelegate::shareAppDelegate();
    if (!delegate || !delegate->rootViewController())
        return;
    // The screen on view is asked to dismiss before the new one is presented.
    if (ui::ViewController *visible = delegate->visibleViewController())
        visible->dismissViewControllerAnimated(true);

    ui::ViewController *screen = nullptr;
    // Announcements open the announcement list. Every other type, a missing one included, opens
    // the stock detail for the message's name and code.
    if (message.messageType == core::models::AlertMessageRecord::kTypeAnnouncement)
        screen = core::baseui::ScreenFactory::shared().makeAlertMessageList(int(core::models::AlertMessageRecord::kTypeAnnouncement));
    else
        screen = core::baseui::ScreenFactory::shared().makeStockDetail(message.name, message.sCode);
    // When the factory gives no screen, nothing is presented.
    if (!screen)
        return;
    delegate->rootViewController()->presentViewController(new ui::NavigationController(screen), true);
}

reactive::Signal<QList<core::models::AlertMessageRecord>> PushCentre::getAllAlertMessagesByType(qint64 messageType)
{
    return core::storage::DatabaseStore::shareManager().getAlertMessagesByType(messageType);
}

// No type is passed, so which rows are marked read is decided by DatabaseStore.
bool PushCentre::setHasRead()
{
    return core::storage::DatabaseStore::shareManager().setMessageHasRead();
}

qint64 PushCentre::getUnreadCount()
{
    return core::storage::DatabaseStore::shareManager().getUnreadMessageCount();
}

} // namespace core::shell
