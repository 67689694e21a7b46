#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

namespace gateway {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One HTTP request as the gateway received it. `path` is percent-decoded;
// `query` keeps the raw encoding, so read values with queryValue().
struct Request
{
    QByteArray method;
    QString path;
    QUrlQuery query;
    HeaderList headers;
    QByteArray body;
    // Fields of an "application/x-www-form-urlencoded" body, in order, decoded.
    QList<QPair<QString, QString>> form;

    // First header of that name, compared without case; empty when absent.
    QByteArray header(const QByteArray &name) const;
    QString queryValue(const QString &name) const;
    bool hasQueryValue(const QString &name) const;
    QString formValue(const QString &name) const;
    QStringList formValues(const QString &name) const;
    // The token of "Authorization: Bearer <token>", or a null text.
    QString bearerToken() const;
};

// What the request log keeps of each HTTP request: the request itself.
using LoggedRequest = Request;

} // namespace gateway
