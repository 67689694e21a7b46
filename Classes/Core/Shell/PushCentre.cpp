#include "Classes/Core/Shell/PushCentre.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Shell/AppDelegate.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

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
const QObject *visibleAlertMessageList()
{
    const AppDelegate *delegate = AppDelegate::shareAppDelegate();
    if (!delegate || !delegate->isInViewController(QString::fromLatin1(QVNRemoteNotificationCenter::kAlertMessageListClass)))
        return nullptr;
    return delegate->visibleViewController();
}

} // namespace

QVNRemoteNotificationCenter &QVNRemoteNotificationCenter::shareCenter()
{
    static QVNRemoteNotificationCenter instance;
    return instance;
}

QString QVNRemoteNotificationCenter::deviceTokenString(const QByteArray &deviceToken)
{
    return QString::fromLatin1(deviceToken.toHex());
}

QString QVNRemoteNotificationCenter::listTitleForType(qint64 messageType)
{
    switch (messageType) {
    case QVNAlertMessageModel::kTypeAnnouncement:
        return QStringLiteral("公告");
    case QVNAlertMessageModel::kTypeStrategy:
        return QStringLiteral("策略");
    case QVNAlertMessageModel::kTypePrice:
        return QStringLiteral("股价");
    default:
        return QString();
    }
}

void QVNRemoteNotificationCenter::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken)
{
    CustomUserDefault::setValue(deviceToken, CustomUserDefault::kDeviceTokenKey);
    if (CustomUserDefault::getLoginToken().isEmpty())
        return;
    // The upload starts when it is made; its answer is not looked at.
    (void)QVNNetWorkRequest::shareRequest().postWithMethod(
        QString::fromLatin1(kUploadPath), {{QString::fromLatin1(kUploadParameter), deviceTokenString(deviceToken)}});
}

void QVNRemoteNotificationCenter::didFailToRegisterForRemoteNotificationsWithError(const rx::Error &error)
{
    Q_UNUSED(error);
}

void QVNRemoteNotificationCenter::didReceiveRemoteNotification(const QVariantMap &userInfo)
{
    const auto message = saveMessage(userInfo);
    if (message && !applicationIsActive())
        showStockDetailVC(*message);
}

void QVNRemoteNotificationCenter::didFinishLaunchingWithOptions(const QVariantMap &launchOptions)
{
    (void)saveMessage(launchOptions);
}

std::optional<QVNAlertMessageModel> QVNRemoteNotificationCenter::alertMessageFromUserInfo(const QVariantMap &userInfo)
{
    const QVariant pushData = userInfo.value(QString::fromLatin1(kPushDataKey));
    if (!pushData.isValid() || pushData.isNull())
        return std::nullopt;
    if (pushData.typeId() == QMetaType::QVariantMap)
        return fnd::mapModel<QVNAlertMessageModel>(QJsonObject::fromVariantMap(pushData.toMap()));
    if (pushData.typeId() != QMetaType::QString && pushData.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return fnd::mapModel<QVNAlertMessageModel>(pushData.toString().toUtf8());
}

std::optional<QVNAlertMessageModel> QVNRemoteNotificationCenter::saveMessage(const QVariantMap &userInfo)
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
    if (const QObject *list = visibleAlertMessageList()) {
        bool ok = false;
        const qint64 listType = list->property(kAlertMessageTypeProperty).toLongLong(&ok);
        read = ok && message->messageType && *message->messageType == listType;
    }
    message->hasRead = read ? kRead : kUnread;
    SqlManager::shareManager().saveAlertMessage(*message);
    return message;
}

void QVNRemoteNotificationCenter::showStockDetailVC(const QVNAlertMessageModel &message)
{
    AppDelegate *delegate = AppDelegate::shareAppDelegate();
    if (!delegate || !delegate->rootViewController())
        return;
    if (ui::ViewController *visible = delegate->visibleViewController())
        visible->dismissViewControllerAnimated(true);

    ui::ViewController *screen = nullptr;
    if (message.messageType == QVNAlertMessageModel::kTypeAnnouncement)
        screen = ScreenFactory::shared().makeAlertMessageList(int(QVNAlertMessageModel::kTypeAnnouncement));
    else
        screen = ScreenFactory::shared().makeStockDetail(message.name, message.sCode);
    if (!screen)
        return;
    delegate->rootViewController()->presentViewController(new ui::NavigationController(screen), true);
}

rx::Signal<QList<QVNAlertMessageModel>> QVNRemoteNotificationCenter::getAllAlertMessagesByType(qint64 messageType)
{
    return SqlManager::shareManager().getAlertMessagesByType(messageType);
}

void QVNRemoteNotificationCenter::setHasRead()
{
    SqlManager::shareManager().setMessageHasReaded();
}

qint64 QVNRemoteNotificationCenter::getUnreadCount()
{
    return SqlManager::shareManager().getUnreadMessageCount();
}
