#pragma once

#include "tools/gateway/Request.h"

#include <QByteArray>

namespace gateway {

// Reads the head of an HTTP/1.x request strictly: anything it does not
// understand becomes an error status for the caller to answer with, never a
// guess at what the peer meant.
class HttpParser
{
public:
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;
    static constexpr qint64 kMaxBodyBytes = 16 * 1024 * 1024;

    struct Head
    {
        Request request;       // without body and form
        int error = 0;         // an HTTP status (400, 413, 501) when the head is refused
        qint64 contentLength = 0;
        bool keepAlive = true;
        bool upgrade = false;  // "Upgrade: websocket"
    };

    // Length of the head including its blank line, or -1 while incomplete.
    static qsizetype headLength(const QByteArray &buffer);
    // `head` is the request without the final blank line.
    static Head parseHead(const QByteArray &head);
    static QList<QPair<QString, QString>> parseForm(const QByteArray &body);
};

} // namespace gateway
