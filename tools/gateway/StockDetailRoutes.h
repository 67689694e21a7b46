#pragma once

#include <QString>

namespace gateway {

class Gateway;

// The per-stock lists of the market-data gateway, over the WebSocket and the HTTP
// form (with an issued "token"): news "/news/stock", announcements
// "/announcemt/stock" and research reports "/forecasts/ggtzyb". Each answers one
// block per known code in "obj": the latest twenty items, newest first, stamped
// "yyyyMMddHHmmss". Item addresses point at this gateway (documents are served by
// other routes):
//   news, odd n        http://HOST/txt/news/<code>/<n>.gz   a compressed text file
//   news, even n       http://HOST/m/news/<code>/<n>        a web page
//   announcements      http://HOST/doc/gonggao/<code>/<n>.pdf
//   reports            http://HOST/doc/yanbao/<code>/<n>.pdf
// n counts from 1 for the newest item. Indexes have news only.
void installStockDetailRoutes(Gateway &gateway);

// How many items the gateway holds per code and list ("TotalCount").
constexpr int kStockListTotal = 57;
// Items per answer.
constexpr int kStockListPage = 20;

// The address path of a list item (without scheme and host).
QString stockNewsPath(const QString &code, int n);
QString stockGongGaoPath(const QString &code, int n);
QString stockYanBaoPath(const QString &code, int n);

} // namespace gateway
