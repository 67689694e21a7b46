/*
 * Keeps the WeChat registration, the handled URLs, the open count and the auth requests in one
 * function-local state for the run, so tests can read back what the app asked for. Nothing goes to
 * another app. handleOpenURL() turns an incoming URL into a response map for the delegate,
 * openWXApp() and sendAuthRequest() only count or store, and reset() replaces the whole state.
 */
#include "Platform/Services/WeChatApi.h"

#include <QDebug>
#include <QUrlQuery>

namespace services {
namespace {

constexpr char kTypeKey[] = "type";

struct WeChatState {
    QString appId;
    QString description;
    QList<QUrl> handled;
    bool installed = false;
    int opens = 0;
    QList<WeChatApi::AuthRequest> authRequests;
};

WeChatState &weChatState()
{
    static WeChatState instance;
    return instance;
}

} // namespace

bool WeChatApi::registerApp(const QString &appId, const QString &description)
{
    if (appId.isEmpty())
        return false;
    weChatState().appId = appId;
    weChatState().description = description;
    qInfo().noquote() << "wechat: registered" << description;
    return true;
}

bool WeChatApi::isRegistered()
{
    return !weChatState().appId.isEmpty();
}

QString WeChatApi::registeredAppId()
{
    return weChatState().appId;
}

QString WeChatApi::registeredDescription()
{
    return weChatState().description;
}

bool WeChatApi::handleOpenURL(const QUrl &url, WeChatApiDelegate *delegate)
{
    // The scheme is compared without regard to case. The registration check keeps an empty id from
    // matching the empty scheme of a relative URL.
    if (!isRegistered() || url.scheme().compare(weChatState().appId, Qt::CaseInsensitive) != 0)
        return false;
    weChatState().handled.append(url);
    if (delegate) {
        QVariantMap response;
        for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
            response.insert(key, value);
        response.insert(QString::fromLatin1(kTypeKey), url.host());
        delegate->onResp(response);
    }
    return true;
}

QList<QUrl> WeChatApi::handledUrls()
{
    return weChatState().handled;
}

bool WeChatApi::isWXAppInstalled()
{
    return weChatState().installed;
}

void WeChatApi::setWXAppInstalled(bool installed)
{
    weChatState().installed = installed;
}

bool WeChatApi::openWXApp()
{
    // Counted even when WeChat is reported as not installed.
    ++weChatState().opens;
    return weChatState().installed;
}

int WeChatApi::openWXAppCount()
{
    return weChatState().opens;
}

bool WeChatApi::sendAuthRequest(const AuthRequest &request)
{
    // Stored even when unregistered; only the return value tells whether it would have gone out.
    weChatState().authRequests.append(request);
    return isRegistered();
}

QList<WeChatApi::AuthRequest> WeChatApi::sentAuthRequests()
{
    return weChatState().authRequests;
}

void WeChatApi::reset()
{
    weChatState() = WeChatState();
}

} // namespace services
