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

namespace core {

namespace {

constexpr char kUploadPath[] = "pushTokens";
constexpr char kUploadParameter[] = "deviceToken";
constexpr qint64 kRead = 1;
constexpr qint64 kUnread = 0;

bool applicationIsActive()
{
    return ui::Application::sharedApplication().applicationState() == ui::Application::State::Active;
}

// The alert message list on view, or null.
const HasScreenRole *visibleAlertMessageList()
{
    const AppDelegate *delegate = AppDelegate::shareAppDelegate();
    if (!delegate || !delegate->isInViewController(ScreenRole::AlertMessageList))
        return nullptr;
    return roleOf(delegate->visibleViewController());
}

} // namespace

PushCentre &PushCentre::shareCenter()
{
    static PushCentre instance;
    return instance;
}

QString PushCentre::deviceTokenString(const QByteArray &deviceToken)
{
    return QString::fromLatin1(deviceToken.toHex());
}

QString PushCentre::listTitleForType(qint64 messageType)
{
    switch (messageType) {
    case AlertMessageRecord::kTypeAnnouncement:
        return QStringLiteral("公告");
    case AlertMessageRecord::kTypeStrategy:
        return QStringLiteral("策略");
    case AlertMessageRecord::kTypePrice:
        return QStringLiteral("股价");
    default:
        return QString();
    }
}

void PushCentre::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken)
{
    SettingsStore::setValue(deviceToken, SettingsStore::kDeviceTokenKey);
    if (SettingsStore::getLoginToken().isEmpty())
        return;
    // The upload starts when it is made; its answer is not looked at.
    (void)HttpClient::shareRequest().postWithMethod(
        QString::fromLatin1(kUploadPath), {{QString::fromLatin1(kUploadParameter), deviceTokenString(deviceToken)}});
}

void PushCentre::didFailToRegisterForRemoteNotificationsWithError(const reactive::Error &error)
{
    Q_UNUSED(error);
}

void PushCentre::didReceiveRemoteNotification(const QVariantMap &userInfo)
{
    const auto message = saveMessage(userInfo);
    if (message && !applicationIsActive())
        showStockDetailVC(*message);
}

void PushCentre::didFinishLaunchingWithOptions(const QVariantMap &launchOptions)
{
    (void)saveMessage(launchOptions);
}

std::optional<AlertMessageRecord> PushCentre::alertMessageFromUserInfo(const QVariantMap &userInfo)
{
    const QVariant pushData = userInfo.value(QString::fromLatin1(kPushDataKey));
    if (!pushData.isValid() || pushData.isNull())
        return std::nullopt;
    if (pushData.typeId() == QMetaType::QVariantMap)
        return foundation::mapModel<AlertMessageRecord>(QJsonObject::fromVariantMap(pushData.toMap()));
    if (pushData.typeId() != QMetaType::QString && pushData.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return foundation::mapModel<AlertMessageRecord>(pushData.toString().toUtf8());
}

std::optional<AlertMessageRecord> PushCentre::saveMessage(const QVariantMap &userInfo)
{
    if (!userInfo.contains(QString::fromLatin1(kPushDataKey)))
        return std::nullopt;
    auto message = alertMessageFromUserInfo(userInfo);
    if (!message) {
        // A message that cannot be read would be an empty row in the inbox and a
        // screen without a stock; keep nothing of it.
        qInfo().noquote() << "push: pushData is not an alert message; not stored";
        return std::nullopt;
    }
    bool read = false;
    if (const HasScreenRole *list = visibleAlertMessageList())
        read = message->messageType && *message->messageType == list->alertMessageType();
    message->hasRead = read ? kRead : kUnread;
    if (!DatabaseStore::shareManager().saveAlertMessage(*message)) {
        // Not in the inbox: the user is told while the app is on screen. The screen it
        // opens (a stock's, or the announcement list) still opens.
        qWarning().noquote() << "push: the alert message could not be stored";
        const AppDelegate *delegate = AppDelegate::shareAppDelegate();
        BaseScreen::showWriteFailed(delegate && delegate->window() ? delegate->window()
                                                                   : ui::Application::sharedApplication().keyWindow());
    }
    return message;
}

void PushCentre::showStockDetailVC(const AlertMessageRecord &message)
{
    AppDelegate *delegate = AppDelegate::shareAppDelegate();
    if (!delegate || !delegate->rootViewController())
        return;
    if (ui::ViewController *visible = delegate->visibleViewController())
        visible->dismissViewControllerAnimated(true);

    ui::ViewController *screen = nullptr;
    if (message.messageType == AlertMessageRecord::kTypeAnnouncement)
        screen = ScreenFactory::shared().makeAlertMessageList(int(AlertMessageRecord::kTypeAnnouncement));
    else
        screen = ScreenFactory::shared().makeStockDetail(message.name, message.sCode);
    if (!screen)
        return;
    delegate->rootViewController()->presentViewController(new ui::NavigationController(screen), true);
}

reactive::Signal<QList<AlertMessageRecord>> PushCentre::getAllAlertMessagesByType(qint64 messageType)
{
    return DatabaseStore::shareManager().getAlertMessagesByType(messageType);
}

bool PushCentre::setHasRead()
{
    return DatabaseStore::shareManager().setMessageHasRead();
}

qint64 PushCentre::getUnreadCount()
{
    return DatabaseStore::shareManager().getUnreadMessageCount();
}

} // namespace core
