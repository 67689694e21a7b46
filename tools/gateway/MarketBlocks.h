#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace gw {

class Gateway;
class MarketData;
struct WsRequest;

// The made-up sectors of the market-data vendor: industries ("B$991…"), concepts
// ("B$993…", "B$994…") and a few blocks of neither kind. Members are A-shares of the
// market; a sector without members has no change (its ranking "Value" is null).
struct Sector
{
    QString code;
    QString name;
    QStringList members;
};

// A Hong Kong or US security, quoted over the gateway's HTTP form only.
struct WorldSecurity
{
    QString code;
    QString name;
    double prevClose = 0;
    bool suspended = false;
};

class MarketBlocks
{
public:
    // The block path of every A-share and the folder of the named index blocks, as
    // the app writes them (two backslash characters between segments).
    static const QString &allAShareBlock();
    static const QString &indexBlockFolder();

    static const QList<Sector> &sectors();
    static const Sector *findSector(const QString &code);
    static const QList<WorldSecurity> &worldSecurities();
    static const WorldSecurity *findWorld(const QString &code);

    // A sector's quote record: its change is the mean of its members'; "LingZhangGu"
    // names the best member. Null when the code is no sector.
    static std::optional<QJsonObject> sectorRecord(const MarketData &market, const QString &code);
    static QJsonObject worldRecord(const MarketData &market, const WorldSecurity &security);
    // "RepDataPaiXu": every block, best change first, those without a change last.
    static QJsonArray ranking(const MarketData &market);

    // The vendor's number for a "/stkdata" reply ("Data" → "Id").
    static constexpr int kStkDataKind = 20;
    // "/stkdata": "obj" (A-shares, indexes, sectors, world codes) or "gql" (the
    // block of every A-share), ordered by "orderby" when "desc" is "true" or "false",
    // cut by "start"/"count".
    static std::optional<QJsonObject> stkData(const MarketData &market, const WsRequest &request);
    static std::optional<QJsonObject> sortRange(const MarketData &market, const WsRequest &request);
    static std::optional<QJsonObject> blockObj(const MarketData &market, const WsRequest &request);
};

// Replaces "/stkdata" and adds "/sort/range" and "/block/obj".
void installMarketBlockRoutes(Gateway &gateway);

} // namespace gw
