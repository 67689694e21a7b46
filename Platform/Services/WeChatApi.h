#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace services {

// Receives what the WeChat app sends back through a URL.
class WeChatApiDelegate {
public:
    virtual ~WeChatApiDelegate() = default;
    // A request started in WeChat ("type" and the URL's query items).
    virtual void onReq(const QVariantMap &request) { Q_UNUSED(request); }
    // The answer to a request of this app ("type" and the URL's query items).
    virtual void onResp(const QVariantMap &response) { Q_UNUSED(response); }
};

// The WeChat open-platform library. It keeps what it was given for this run.
class WeChatApi {
public:
    WeChatApi() = delete;

    // Remembers the application id (the scheme of the URLs that come back).
    static bool registerApp(const QString &appId, const QString &description);
    [[nodiscard]] static bool isRegistered();
    [[nodiscard]] static QString registeredAppId();
    [[nodiscard]] static QString registeredDescription();

    // Takes a URL whose scheme is the registered application id: its host names the
    // kind ("oauth", "pay", ...) and is handed to the delegate as an answer. Any
    // other URL is not the library's and gives false.
    static bool handleOpenURL(const QUrl &url, WeChatApiDelegate *delegate);
    [[nodiscard]] static QList<QUrl> handledUrls();

    // Whether the WeChat app is on the device. No WeChat app runs beside this one, so
    // the answer is what setWXAppInstalled() last picked (no at first).
    [[nodiscard]] static bool isWXAppInstalled();
    static void setWXAppInstalled(bool installed);
    // Asks the system to open the WeChat app; recorded. True when it is installed.
    static bool openWXApp();
    [[nodiscard]] static int openWXAppCount();

    // An authorization request ("snsapi_userinfo" and a state the answer carries back).
    struct AuthRequest {
        QString scope;
        QString state;
        friend bool operator==(const AuthRequest &, const AuthRequest &) = default;
    };
    // Sends an authorization request to WeChat; recorded. True when it went out, which
    // needs a registered application id. The answer comes back through handleOpenURL
    // ("oauth" with "errCode", "code" and "state").
    static bool sendAuthRequest(const AuthRequest &request);
    [[nodiscard]] static QList<AuthRequest> sentAuthRequests();

    // Forgets everything (tests).
    static void reset();
};

} // namespace services
