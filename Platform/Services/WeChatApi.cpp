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

void WeChatApi::reset()
{
    state() = State();
}

} // namespace svc
