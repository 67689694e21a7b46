#pragma once

#include "Classes/Core/Models/AlertMessageRecord.h"
#include "Platform/Reactive/Error.h"
#include "Platform/Reactive/Signal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace core::shell {

// The push centre: keeps the device token, stores each pushed alert message in the
// local inbox with its read state, opens the screen of a notification that the user
// opened the app from, and serves the inbox to the message screens. No state of
// its own. Main thread only.
class PushCentre {
public:
    // The key of the alert message (a JSON text) in a notification's user info.
    static constexpr char kPushDataKey[] = "pushData";
    static constexpr char kApsKey[] = "aps";
    static constexpr char kAlertKey[] = "alert";

    static PushCentre &shareCenter();

    PushCentre(const PushCentre &) = delete;
    PushCentre &operator=(const PushCentre &) = delete;

    // Stores the token's bytes (settings key 2); while logged in also uploads it.
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken);
    void didFailToRegisterForRemoteNotificationsWithError(const reactive::Error &error);
    // Stores the message; when the app is not active, opens its screen. A message the
    // database refuses is not stored and the user is told (a toast over the key window).
    void didReceiveRemoteNotification(const QVariantMap &userInfo);
    // Stores a message found at the top level of the launch options; opens nothing.
    void didFinishLaunchingWithOptions(const QVariantMap &launchOptions);
    // Replaces what is presented with the message's screen: the announcement list
    // for announcements, the stock's screen otherwise.
    void showStockScreen(const core::models::AlertMessageRecord &message);

    // One list of the stored messages of that type, newest first.
    [[nodiscard]] reactive::Signal<QList<core::models::AlertMessageRecord>> getAllAlertMessagesByType(qint64 messageType);
    // Marks every stored message read; false when the database refused it.
    bool setHasRead();
    [[nodiscard]] qint64 getUnreadCount();

    // The message a notification carries, or none when "pushData" is missing or is
    // not a JSON object that maps to a message.
    [[nodiscard]] static std::optional<core::models::AlertMessageRecord> alertMessageFromUserInfo(const QVariantMap &userInfo);
    // The token as the server wants it: two lower-case hexadecimal digits per byte.
    [[nodiscard]] static QString deviceTokenString(const QByteArray &deviceToken);
    // The message list's title for a message type; empty for other types.
    [[nodiscard]] static QString listTitleForType(qint64 messageType);

private:
    PushCentre() = default;

    // Stores the message of `userInfo`, read when the list of its type is on view.
    std::optional<core::models::AlertMessageRecord> saveMessage(const QVariantMap &userInfo);
};

} // namespace core::shell
