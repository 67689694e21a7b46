#pragma once

#include "Platform/Reactive/Error.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QWebSocket;

namespace services {

class ReconnectingWebSocket;

// The device's remote-notification channel. Registering asks the push host for a
// device token (POST "/push/register" answers {"deviceToken": hex}); the service
// then keeps a WebSocket to "/push/ws?device=<hex>" open, on which the host sends
// each notification as one JSON object (its user info). Everything is reported on
// the thread that owns the service (the main thread).
class PushService : public QObject {
    Q_OBJECT

public:
    // The user info of a text frame of the push channel: a JSON object, or nothing.
    [[nodiscard]] static std::optional<QVariantMap> userInfoOfText(const QString &text);

    // Types of user-visible notification the app asks for (they combine as flags).
    enum NotificationType : int {
        NotificationTypeNone = 0,
        NotificationTypeBadge = 1 << 0,
        NotificationTypeSound = 1 << 1,
        NotificationTypeAlert = 1 << 2,
    };

    // The result a receiver reports when it has handled a notification.
    enum class FetchResult : int { NewData = 0, NoData = 1, Failed = 2 };

    using CompletionHandler = std::function<void(FetchResult)>;

    struct Handlers {
        // The device token's bytes, after each successful registration.
        std::function<void(const QByteArray &deviceToken)> registered;
        // Registration failed: the host could not be reached or answered no token.
        std::function<void(const reactive::Error &error)> failed;
        // One notification. The receiver calls `completion` once when done with it.
        std::function<void(const QVariantMap &userInfo, const CompletionHandler &completion)> received;
    };

    static constexpr int kRequestTimeoutMs = 10000;
    // The registration's answer is a device token of 64 hex digits.
    static constexpr qint64 kMaxRegistrationReplyBytes = 64 * 1024;
    static constexpr int kReconnectInitialMs = 1000;
    static constexpr int kReconnectMaxMs = 32000;

    explicit PushService(QObject *parent = nullptr);
    ~PushService() override;

    void setHandlers(Handlers handlers);
    // The reconnect back-off (tests shorten it).
    void setReconnectBackoff(int initialMs, int maxMs);

    // Starts a registration; its outcome arrives through the handlers. Registering
    // again replaces the channel with one for the new token.
    void registerForRemoteNotifications(int types);

    [[nodiscard]] int registeredTypes() const { return _types; }
    [[nodiscard]] QByteArray deviceToken() const { return _deviceToken; }
    // Whether the notification channel is open right now.
    [[nodiscard]] bool isConnected() const;

    // The push host, "http://host:port": the setting PUSH_BASE (see foundation::Config::base).
    [[nodiscard]] static QString baseAddress();

private:
    void startRegistration();
    void finishRegistration(QNetworkReply *reply);
    // Aborts and deletes the registration under way, if any, without hearing of it.
    void dropRegistration();
    void fail(int code, const QString &message);
    void reconnect();
    void openChannel();
    void closeChannel();
    void channelFailed(QWebSocket *socket, int handshakeStatus);
    void channelClosed(QWebSocket *socket);
    void receiveText(const QString &text);

    Handlers _handlers;
    int _types = NotificationTypeNone;
    QByteArray _deviceToken;
    QNetworkAccessManager *_network = nullptr;  // the shared manager
    QPointer<QNetworkReply> _pendingRegistration;
    QPointer<QWebSocket> _channel;
    ReconnectingWebSocket *_link = nullptr;  // child
    // The host refused the channel for its device token: register before reopening.
    bool _needsRegistration = false;
};

} // namespace services
