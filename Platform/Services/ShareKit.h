#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace services {

// The social share kit. Registration names the platforms the app offers; for each
// one the kit asks the app which libraries serve it (connect step) and with which
// credentials (configure step). What was registered is kept for this run;
// credentials are never logged.
class ShareKit {
public:
    // The kit's own platform numbers.
    enum Platform : int {
        PlatformSinaWeibo = 1,
        PlatformTencentWeibo = 2,
        PlatformQZone = 6,
        PlatformSMS = 19,
        PlatformWeChatSession = 22,
        PlatformWeChatTimeline = 23,
        PlatformQQFriend = 24,
        PlatformWeChatFamily = 997,
        PlatformQQFamily = 998,
    };

    enum class AuthType { SSO, Web, Both };

    // Handed to the connect step: hands the kit the libraries of one platform.
    class Connector {
    public:
        void connectWeibo();
        void connectWeChat();
        void connectQQ();  // the QQ API library and the QQ sign-in library

    private:
        friend class ShareKit;
        QStringList _libraries;
    };

    // Handed to the configure step: the credentials of one platform.
    class AppInfo {
    public:
        void setupSinaWeibo(const QString &appKey, const QString &appSecret,
                            const QString &redirectUri, AuthType authType);
        void setupWeChat(const QString &appId, const QString &appSecret);
        void setupQQ(const QString &appId, const QString &appKey, AuthType authType);

    private:
        friend class ShareKit;
        QVariantMap _values;
    };

    using ConnectHandler = std::function<void(int platform, Connector &connector)>;
    using ConfigureHandler = std::function<void(int platform, AppInfo &appInfo)>;

    // Keys of a platform's configuration().
    static constexpr char kAppIdKey[] = "app_id";
    static constexpr char kAppKeyKey[] = "app_key";
    static constexpr char kAppSecretKey[] = "app_secret";
    static constexpr char kRedirectUriKey[] = "redirect_uri";
    static constexpr char kAuthTypeKey[] = "auth_type";

    static ShareKit &shared();

    ShareKit() = default;
    ShareKit(const ShareKit &) = delete;
    ShareKit &operator=(const ShareKit &) = delete;

    // Runs the connect and configure steps once per platform, in the given order,
    // and registers the connected QQ and Weibo libraries with their credentials.
    void registerApp(const QString &appKey, const QList<int> &platforms,
                     const ConnectHandler &connect, const ConfigureHandler &configure);

    // The host of the kit's own sign-in callbacks (the Weibo redirect address lives on it).
    [[nodiscard]] static QString callbackHost();

    [[nodiscard]] bool isRegistered() const { return !_appKey.isEmpty(); }
    [[nodiscard]] QString appKey() const { return _appKey; }
    [[nodiscard]] QList<int> platforms() const { return _platforms; }
    [[nodiscard]] QStringList connectedLibraries(int platform) const { return _libraries.value(platform); }
    [[nodiscard]] QVariantMap configuration(int platform) const { return _configurations.value(platform); }

    // Forgets everything (tests).
    void reset();

private:
    QString _appKey;
    QList<int> _platforms;
    QHash<int, QStringList> _libraries;
    QHash<int, QVariantMap> _configurations;
};

} // namespace services
