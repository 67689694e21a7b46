#include "Platform/Services/WeChatApi.h"

#include <QDebug>
#include <QUrlQuery>

namespace svc {
namespace {

constexpr char kTypeKey[] = "type";

struct State {
    QString appId;
    QString description;
    QList<QUrl> handled;
    bool installed = false;
    int opens = 0;
    QList<WeChatApi::AuthRequest> authRequests;
};

State &state()
{
    static State instance;
    return instance;
}

} // namespace

bool WeChatApi::registerApp(const QString &appId, const QString &description)
{
    if (appId.isEmpty())
        return false;
    state().appId = appId;
    state().description = description;
    qInfo().noquote() << "wechat: registered" << description;
    return true;
}

bool WeChatApi::isRegistered()
{
    return !state().appId.isEmpty();
}

QString WeChatApi::registeredAppId()
{
    return state().appId;
}

QString WeChatApi::registeredDescription()
{
    return state().description;
}

bool WeChatApi::handleOpenURL(const QUrl &url, WeChatApiDelegate *delegate)
{
    if (!isRegistered() || url.scheme().compare(state().appId, Qt::CaseInsensitive) != 0)
        return false;
    state().handled.append(url);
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
    return state().handled;
}

bool WeChatApi::isWXAppInstalled()
{
    return state().installed;
}

void WeChatApi::setWXAppInstalled(bool installed)
{
    state().installed = installed;
}

bool WeChatApi::openWXApp()
{
    ++state().opens;
    return state().installed;
}

int WeChatApi::openWXAppCount()
{
    return state().opens;
}

bool WeChatApi::sendAuthRequest(const AuthRequest &request)
{
    state().authRequests.append(request);
    return isRegistered();
}

QList<WeChatApi::AuthRequest> WeChatApi::sentAuthRequests()
{
    return state().authRequests;
}

void WeChatApi::reset()
{
    state() = State();
}

} // namespace svc
