#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace account {

// What the WeChat path reads of the token fetch's reply.
struct WeChatTokenReply {
    // The largest reply read: WeChat's are a few hundred bytes. A longer one is aborted
    // and dropped, and the path ends quietly as for any failed fetch.
    static constexpr qint64 kMaxBytes = 64 * 1024;

    QString accessToken;
    QString openId;

    // nullopt for an empty, non-JSON or non-object reply, for one with "errcode", and
    // for one longer than kMaxBytes.
    [[nodiscard]] static std::optional<WeChatTokenReply> read(const QByteArray &content);
};

} // namespace account
