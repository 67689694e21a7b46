#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "tools/gateway/Security.h"

#include <optional>

namespace gateway {

class Gateway;
struct Request;
struct WsRequest;

// What the theme detail screen asks about one sector (a concept, industry or region block or
// one of the maker's themes, "B$…", named as the block):
//   driven-event host   GET /driven/infos/topInfos?theme=<eCode>.index
//                       {"payload":[headlines of the feed]}, four per sector, none otherwise
//   market data         /quote/kline?obj=<eCode>&period=1day&start=-1&count=-N   the index's N
//                       daily rows [t, open, high, low, close, volume, amount] of the trading days up
//                       to the market day, oldest first; t is 00:00, 09:30 or 15:00 Beijing time by
//                       turns
//                       /blockstat?gql=block=<index folder><name>&cfdays=N&field=ZiJinLiuXiang
//                       "RepDataTongJiApp"[0]."ZiJinLiuXiang": N daily rows {"ShiJian","ZiJinJingE"}
//                       of the trading days up to the market day (15:00 Beijing), oldest first, for
//                       the name of any sector, index or stock, and its "Obj" (the block's code)
//                       unless the gateway's outputs are codeless; an unknown name gets an empty
//                       "RepDataTongJiApp"
class ThemeDetailRoutes {
public:
    static constexpr char kDrivenPath[] = "/driven/infos/topInfos";
    static constexpr int kDrivenCount = 4;

    // Adds the driven-event host and "/blockstat" to the gateway, which owns these routes
    // (Gateway::themeDetail()); its K-line route asks indexKline() first.
    explicit ThemeDetailRoutes(Gateway &gateway);

    // The last day of the series: the gateway's market day.
    [[nodiscard]] QDate today() const;

    // The index rows of a concept block code, or none for any other code.
    [[nodiscard]] std::optional<QJsonObject> indexKline(const WsRequest &request) const;
    [[nodiscard]] QJsonObject blockStat(const WsRequest &request) const;
    // The sector's daily bar `back` trading days before the market day (0: the market
    // day's so far, which agrees with its quote), and its close.
    [[nodiscard]] MinuteBar indexBar(const QString &eCode, int back) const;
    [[nodiscard]] double indexClose(const QString &eCode, int back) const;
    // The net capital flow of the block `back` trading days before the market day (yuan).
    [[nodiscard]] static qint64 capitalOf(const QString &name, int back);

    // Switches. At most this many K-line rows whatever is asked (-1: as asked); every close
    // the same; a status other than 0 answers the driven events with it.
    void setKlineRowLimit(int rows) { _klineRowLimit = rows; }
    void setFlatIndex(bool flat) { _flatIndex = flat; }
    void setDrivenFailStatus(int status) { _drivenFailStatus = status; }

private:
    Gateway &_gateway;
    int _klineRowLimit = -1;
    bool _flatIndex = false;
    int _drivenFailStatus = 0;
};

} // namespace gateway
