#pragma once

#include "tools/gateway/MarketData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace gateway {

class Gateway;
struct WsRequest;

// The made-up sectors of the market-data vendor: industries ("B$991…"), concepts
// ("B$993…", "B$994…"), a region ("B$992…") and a style ("B$995…") block, and the
// maker's themes ("B$1001"…), which the vendor quotes as concept sectors under the
// same code and name. Members are A-shares of the market; a sector without members
// has no change (its ranking "Value" is null). Every sector is also a security of the
// market (MarketData::find), so every chart request is answered for it.
struct Sector
{
    enum class Kind { Industry, Concept, Region, Style, MakerTheme };
    QString code;
    QString name;
    QStringList members;
    Kind kind = Kind::Concept;

    // A concept sector of the vendor or one of the maker's themes.
    [[nodiscard]] bool isConcept() const { return kind == Kind::Concept || kind == Kind::MakerTheme; }
};

// A Hong Kong or US security, quoted over the gateway's HTTP form only.
struct WorldSecurity
{
    QString code;
    QString name;
    double prevClose = 0;
    bool suspended = false;
    // A member the lists took on after their hand-named ones: registered after every
    // other code, from a stream of its own, so that the others come out as they did.
    bool joinedLists = false;
};

class MarketBlocks
{
public:
    // The block path of every A-share and the folder of the named index blocks, as
    // the app writes them (two backslash characters between segments).
    static const QString &allAShareBlock();
    static const QString &indexBlockFolder();

    // Every sector, the maker's themes last.
    static const QList<Sector> &sectors();
    static const Sector *findSector(const QString &code);
    static const Sector *sectorNamed(const QString &name);
    // The maker's themes, in the theme list's order.
    static QList<const Sector *> makerThemes();
    static constexpr int kMakerThemeCount = 120;
    static const QList<WorldSecurity> &worldSecurities();
    static const WorldSecurity *findWorld(const QString &code);

    // A sector's quote record: its change is the mean of its members'; "LingZhangGu"
    // names the best member. Null when the code is no sector.
    static std::optional<QJsonObject> sectorRecord(const MarketData &market, const QString &code,
                                                   MarketData::OrderBook book = MarketData::OrderBook::Included);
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

} // namespace gateway
