/*
 * Factory functions for Reply. json serialises an object compactly and keeps the default JSON
 * content type. envelope, ok, error and serverError build the maker API's {"message", "payload"}
 * shapes on top of json. marketMessage wraps marketEnvelope the same way. html and text set their
 * own content type and take the body bytes as given.
 */
#include "tools/gateway/Reply.h"

#include "tools/gateway/HttpStatus.h"

#include <QJsonDocument>

namespace gateway {

Reply Reply::json(const QJsonObject &object, int status)
{
    Reply reply;
    reply.status = status;
    // Compact output: no whitespace between tokens.
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return reply;
}

Reply Reply::envelope(const QJsonValue &payload, const QString &message, int status)
{
    return json(QJsonObject{{QStringLiteral("message"), message},
                            {QStringLiteral("payload"), payload}},
                status);
}

Reply Reply::ok()
{
    // Always status 200.
    return json(QJsonObject{{QStringLiteral("message"), QStringLiteral("ok")}});
}

Reply Reply::error(int status, const QString &code)
{
    // error(401, "unauthorized") gives status 401 with the body {"message":"unauthorized"}.
    return json(QJsonObject{{QStringLiteral("message"), code}}, status);
}

Reply Reply::serverError()
{
    return error(kServerError, QStringLiteral("serverError"));
}

Reply Reply::marketMessage(const QString &qid, const QJsonObject &data, int err, int counter)
{
    // With the defaults, err is 0 and counter is 1, sent as 200 JSON.
    return json(marketEnvelope(qid, err, counter, data));
}

Reply Reply::html(const QByteArray &page, int status)
{
    Reply reply;
    reply.status = status;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = page;
    return reply;
}

Reply Reply::text(const QByteArray &text, int status)
{
    Reply reply;
    reply.status = status;
    reply.contentType = "text/plain; charset=utf-8";
    reply.body = text;
    return reply;
}

QJsonObject Reply::marketEnvelope(const QString &qid, int err, int counter, const QJsonObject &data)
{
    return QJsonObject{{QStringLiteral("Qid"), qid},
                       {QStringLiteral("Err"), err},
                       {QStringLiteral("Counter"), counter},
                       {QStringLiteral("Data"), data}};
}

} // namespace gateway
