#pragma once

#include "tools/gateway/Request.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace gateway {

// One HTTP answer of the gateway.
struct Reply
{
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    HeaderList headers;  // extra headers (Content-Type/-Length are written from the fields)
    int delayMs = 0;     // held back this long (or by the gateway's delay, if longer)
    // How the bytes go out: 0, the whole reply in one write; else trickled, this many
    // bytes at a time, the next once the one before has left (and, with
    // trickleIntervalMs, one per interval), with no Content-Length: the connection is
    // closed after the last.
    int trickleBytes = 0;
    int trickleIntervalMs = 0;

    static Reply json(const QJsonObject &object, int status = 200);
    // The maker's API envelope: {"message": message, "payload": payload}.
    static Reply envelope(const QJsonValue &payload, const QString &message = QStringLiteral("ok"),
                          int status = 200);
    // The maker's API's bare success: {"message": "ok"}.
    static Reply ok();
    // A failure of the maker's API: {"message": code}, such as 401 "unauthorized".
    static Reply error(int status, const QString &code);
    // error(500, "serverError"): what a route that is switched to fail answers.
    static Reply serverError();
    // The market-data gateway's message shape, as served over plain HTTP.
    static Reply marketMessage(const QString &qid, const QJsonObject &data, int err = 0,
                               int counter = 1);
    static Reply html(const QByteArray &page, int status = 200);
    static Reply text(const QByteArray &text, int status = 200);

    // {"Qid": qid, "Err": err, "Counter": counter, "Data": data}: one reply or
    // push of the market-data gateway, over WebSocket or HTTP.
    static QJsonObject marketEnvelope(const QString &qid, int err, int counter,
                                      const QJsonObject &data);
};

} // namespace gateway
