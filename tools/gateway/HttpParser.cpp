/*
 * Checks an HTTP/1.x request head strictly and turns it into a Head holding the request line, the
 * headers, the body length and the keep-alive and WebSocket-upgrade flags. Anything it refuses
 * comes back as an error status with keep-alive cleared. headLength finds where the head ends in a
 * buffer that is still filling, parseHead is then given that head without its closing blank line,
 * and parseForm splits an urlencoded body. Every function is static, and none keeps state between
 * calls.
 */
#include "tools/gateway/HttpParser.h"

#include "tools/gateway/HttpStatus.h"

#include <QUrl>

#include <algorithm>
#include <optional>

namespace gateway {
namespace {

// A method is 1 to 16 upper-case ASCII letters, so "get" or "M-SEARCH" is refused with 400.
constexpr qsizetype kMaxMethodLength = 16;

const QByteArray kLineEnd = "\r\n";
const QByteArray kHeadEnd = "\r\n\r\n";

bool isMethod(const QByteArray &method)
{
    if (method.isEmpty() || method.size() > kMaxMethodLength)
        return false;
    return std::all_of(method.begin(), method.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool isTokenChar(char c)
{
    static const QByteArray kSeparators = "()<>@,;:\\\"/[]?={} \t";
    // Token characters are printable ASCII above space, minus the separators, so "Content-Length"
    // passes and "Host " (with its trailing space) fails.
    return c > ' ' && c < 127 && !kSeparators.contains(c);
}

bool isTarget(const QByteArray &target)
{
    if (!target.startsWith('/'))
        return false;
    return std::all_of(target.begin(), target.end(),
                       [](char c) { return static_cast<unsigned char>(c) > ' ' && c != 127; });
}

bool hasControlChars(const QByteArray &value)
{
    return std::any_of(value.begin(), value.end(), [](char c) {
        // Tab may appear inside a header value, but any other control byte or DEL refuses the
        // head. Bytes above 0x7F pass.
        return (static_cast<unsigned char>(c) < ' ' && c != '\t') || c == 127;
    });
}

QString decodeFormPart(QByteArray part)
{
    // '+' is turned into a space before percent-decoding, so an encoded plus stays a plus:
    // "a+b%2Bc" gives "a b+c".
    part.replace('+', ' ');
    return QUrl::fromPercentEncoding(part);
}

} // namespace

qsizetype HttpParser::headLength(const QByteArray &buffer)
{
    const qsizetype end = buffer.indexOf(kHeadEnd);
    // The result points just past the blank line. For "GET / HTTP/1.1\r\n\r\nX", indexOf gives 14
    // and the result is 18, so the body starts at 'X'.
    return end < 0 ? -1 : end + kHeadEnd.size();
}

HttpParser::Head HttpParser::parseHead(const QByteArray &head)
{
    Head result;
    // Each refusal also clears keepAlive, so no refused head is marked for keeping the connection.
    auto fail = [&result](int status) {
        result.error = status;
        result.keepAlive = false;
        return result;
    };

    // Because the closing blank line has been removed, the last line has no "\r\n". Every earlier
    // line must end in '\r', and a bare '\r' anywhere is refused.
    const QList<QByteArray> lines = head.split('\n');
    QList<QByteArray> trimmed;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        // Every line but the last was cut at "\n" and must have ended in "\r\n".
        if (i + 1 < lines.size()) {
            if (!line.endsWith('\r'))
                return fail(kBadRequest);
            line.chop(1);
        }
        if (line.contains('\r'))
            return fail(kBadRequest);
        trimmed.append(line);
    }

    // Splitting on single spaces means a doubled space yields an empty part or a fourth part, and
    // either is refused.
    const QList<QByteArray> parts = trimmed.value(0).split(' ');
    if (parts.size() != 3 || !isMethod(parts.at(0)) || !isTarget(parts.at(1)))
        return fail(kBadRequest);
    const QByteArray version = parts.at(2);
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return fail(kBadRequest);

    Request &request = result.request;
    request.method = parts.at(0);
    const QByteArray target = parts.at(1);
    const qsizetype mark = target.indexOf('?');
    request.path = QUrl::fromPercentEncoding(mark < 0 ? target : target.left(mark));
    if (!request.path.startsWith(QLatin1Char('/')))
        return fail(kBadRequest);
    if (mark >= 0)
        request.query = QUrlQuery(QString::fromUtf8(target.mid(mark + 1)));

    std::optional<qint64> contentLength;
    for (qsizetype i = 1; i < trimmed.size(); ++i) {
        const QByteArray &line = trimmed.at(i);
        const qsizetype colon = line.indexOf(':');
        // A missing colon or a leading colon refuses the head. A space before the colon fails the
        // token check on the next step.
        if (colon <= 0)
            return fail(kBadRequest);
        const QByteArray name = line.left(colon);
        if (!std::all_of(name.begin(), name.end(), isTokenChar))
            return fail(kBadRequest);
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (hasControlChars(value))
            return fail(kBadRequest);
        request.headers.append({name, value});

        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            // Content-Length must be digits only. A value that overflows qint64 fails toLongLong.
            // A repeated header passes only if it gives the same number, so "10" and "010" agree
            // but "10" and "11" give 400.
            bool ok = !value.isEmpty()
                && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
            const qint64 length = ok ? value.toLongLong(&ok) : -1;
            if (!ok || (contentLength && *contentLength != length))
                return fail(kBadRequest);
            contentLength = length;
        } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            // Any Transfer-Encoding is answered with 501, so a chunked body is never read.
            return fail(kNotImplemented);
        }
    }

    // A length above 16 MiB is refused before any body arrives, and a missing Content-Length means
    // an empty body.
    if (contentLength && *contentLength > kMaxBodyBytes)
        return fail(kPayloadTooLarge);
    result.contentLength = contentLength.value_or(0);

    const QByteArray connection = request.header("Connection").toLower();
    // HTTP/1.1 keeps the connection unless Connection mentions "close", while 1.0 keeps it only
    // when "keep-alive" is named. Both are substring checks on the lower-cased value.
    result.keepAlive = version == "HTTP/1.1" ? !connection.contains("close")
                                             : connection.contains("keep-alive");
    result.upgrade = request.header("Upgrade").toLower().contains("websocket");
    return result;
}

QList<QPair<QString, QString>> HttpParser::parseForm(const QByteArray &body)
{
    QList<QPair<QString, QString>> fields;
    // Empty pairs such as the middle of "a=1&&b=2" are skipped, and only the first '=' splits, so
    // "k=a=b" gives ("k", "a=b"). Order and duplicate keys are kept.
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            fields.append({decodeFormPart(pair), QString()});
        else
            fields.append({decodeFormPart(pair.left(equals)), decodeFormPart(pair.mid(equals + 1))});
    }
    return fields;
}

} // namespace gateway
