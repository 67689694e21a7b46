/*
 * Splits a protocol request at its first '?' into a path and a decoded query, then lifts out the
 * qid and the sub flag as fields; a text with no '?' is all path, with an empty query.
 */
#include "tools/gateway/WsRequest.h"

#include <QStringList>

namespace gateway {

WsRequest WsRequest::parse(const QString &text)
{
    WsRequest request;
    request.text = text;
    const qsizetype mark = text.indexOf(QLatin1Char('?'));
    request.path = mark < 0 ? text : text.left(mark);
    if (mark >= 0)
        request.query = QUrlQuery(text.mid(mark + 1));
    request.qid = request.queryValue(QStringLiteral("qid"));
    request.sub = request.queryValue(QStringLiteral("sub")) == QLatin1String("1");
    return request;
}

QString WsRequest::queryValue(const QString &name) const
{
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

QStringList WsRequest::listValue(const QString &name) const
{
    // For obj=SH600000,,SH600001 this gives two codes, since empty parts between commas are
    // dropped.
    return queryValue(name).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

} // namespace gateway
