#pragma once

#include <QString>
#include <QUrlQuery>

namespace gateway {

// One request of the market-data protocol: a WebSocket text frame such as
// "/stkdata?obj=SH600000&field=ZuiXinJia&qid=3&sub=1", or the same path and
// query sent over plain HTTP.
struct WsRequest
{
    QString text;
    QString path;
    QUrlQuery query;
    QString qid;        // the "qid" value as sent; empty when absent
    bool sub = false;   // "sub=1": keep pushing on every tick
    bool overHttp = false;
    bool push = false;  // a "sub=1" request answered again on a tick

    static WsRequest parse(const QString &text);

    QString queryValue(const QString &name) const;
    // A comma-separated value ("obj", "field") as a list, empty parts dropped.
    QStringList listValue(const QString &name) const;
};

} // namespace gateway
