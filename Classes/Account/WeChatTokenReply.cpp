/*
 * Turns the WeChat token reply into its access token and open id. It returns nothing for empty,
 * oversized, unparsable or error replies.
 */
#include "Classes/Account/WeChatTokenReply.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace account {

std::optional<WeChatTokenReply> WeChatTokenReply::read(const QByteArray &content)
{
    if (content.isEmpty() || content.size() > kMaxBytes)
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(content).object();
    // Non-JSON and non-object input both give an empty object here, so one check covers both.
    // Missing keys later give empty strings.
    if (object.isEmpty() || object.contains(QLatin1String("errcode")))
        return std::nullopt;
    return WeChatTokenReply{object.value(QLatin1String("access_token")).toString(),
                            object.value(QLatin1String("openid")).toString()};
}

} // namespace account
