/*
 * Holds the push switch that the authorized PUT route toggles, and builds the alert pushes the
 * gateway sends. pushAlert chains alertMessage, which fills one message from the market data and
 * the gateway clock, into notification, which wraps it as the push payload. The result then goes
 * to the gateway's push delivery.
 */
#include "tools/gateway/AlertRoutes.h"

#include "tools/gateway/DocumentRoutes.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/HttpStatus.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/Security.h"

#include <QJsonDocument>
#include <QUrl>

namespace gateway {
namespace {

constexpr qint64 kAnnouncement = 31;

} // namespace

AlertRoutes::AlertRoutes(Gateway &gateway)
    : _gateway(gateway)
{
    _gateway.route("PUT", QString::fromLatin1(kUsersPath), [this](const Request &request) {
        if (!_gateway.isLoginToken(request.bearerToken()))
            return Reply::error(kUnauthorized, QStringLiteral("unauthorized"));
        const QString value = request.formValue(QStringLiteral("alarmDisabled"));
        // Only the exact texts "1" and "0" are taken. "true" or an empty value gets 400 and leaves
        // the counter unchanged.
        if (value != QStringLiteral("1") && value != QStringLiteral("0"))
            return Reply::error(kBadRequest, QStringLiteral("badRequest"));
        _alarmDisabled = value == QStringLiteral("1");
        ++_alarmSettings;
        return Reply::envelope(QJsonObject{{QStringLiteral("alarmDisabled"), _alarmDisabled}});
    });
}

QJsonObject AlertRoutes::alertMessage(qint64 messageType, qint64 policyType, const QString &code,
                                      const QString &price, std::optional<qint64> time) const
{
    // An unknown code uses the code itself as the name.
    const Security *security = _gateway.market().find(code);
    const QString name = security ? security->name : code;
    QJsonObject message{
        {QStringLiteral("name"), name},
        {QStringLiteral("sCode"), code},
        {QStringLiteral("price"), price},
        {QStringLiteral("time"), time.value_or(_gateway.now().toSecsSinceEpoch())},
        {QStringLiteral("messageType"), messageType},
        {QStringLiteral("policyType"), policyType},
    };
    // Announcements replace the name with a shareholder-meeting notice title and add the document
    // link.
    if (messageType == kAnnouncement) {
        message.insert(QStringLiteral("name"), QStringLiteral("%1关于召开股东大会的公告").arg(name));
        QUrl document(documentAddress(_gateway, DocumentKind::Notice, code, 1));
        // The address keeps its path but points at kDocumentHost, another name of this server.
        document.setHost(QString::fromLatin1(kDocumentHost));
        message.insert(QStringLiteral("pdfUrl"), document.toString());
    }
    return message;
}

QJsonObject AlertRoutes::notification(const QJsonObject &message)
{
    // The alert text is the name, a space, then the price, so a price of "12.30" ends the text
    // with " 12.30". For announcements the name is the notice title.
    const QString alert = QStringLiteral("%1 %2").arg(message.value(QStringLiteral("name")).toString(),
                                                     message.value(QStringLiteral("price")).toString());
    // pushData holds the message as compact JSON text, not as a nested object.
    return {{QStringLiteral("aps"), QJsonObject{{QStringLiteral("alert"), alert}}},
            {QStringLiteral("pushData"),
             QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact))}};
}

int AlertRoutes::pushAlert(qint64 messageType, qint64 policyType, const QString &code, const QString &price,
                           std::optional<qint64> time)
{
    // Returns the count from deliverPush, so 0 when no push client is connected.
    return _gateway.deliverPush(notification(alertMessage(messageType, policyType, code, price, time)));
}

} // namespace gateway
