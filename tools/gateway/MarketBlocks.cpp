/*
 * Builds fixed tables of sectors and world securities, each once on first use, and answers the
 * "/stkdata", "/sort/range" and "/block/obj" WebSocket requests from them and from MarketData.
 * stkData gathers full records, orders them, cuts the requested window and keeps the requested
 * fields. sectorRecord adds a block's leading stock, and ranking orders every non-theme block by
 * ZhangFu. A handler returns nullopt for a request it does not serve.
 */
#include "tools/gateway/MarketBlocks.h"

#include "tools/gateway/WorldLists.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/MarketNumbers.h"
#include "tools/gateway/WsRequest.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace gateway {
namespace {

// These are the "Id" values of the sort-range reply and the block-member reply.
constexpr int kSortKind = 30;
constexpr int kBlockObjKind = 31;
constexpr int kMembersPerSector = 6;

// The A-share codes of every market, in the market's order (fixed, whatever the seed).
QStringList aShareCodes()
{
    // There are 200 codes: SH600000–SH600297 in steps of 3, SZ000001–SZ000119 in steps of 2, and
    // SZ300001–SZ300118 in steps of 3.
    QStringList codes;
    for (int i = 0; i < 100; ++i)
        codes.append(QStringLiteral("SH%1").arg(600000 + 3 * i, 6, 10, QLatin1Char('0')));
    for (int i = 0; i < 60; ++i)
        codes.append(QStringLiteral("SZ%1").arg(1 + 2 * i, 6, 10, QLatin1Char('0')));
    for (int i = 0; i < 40; ++i)
        codes.append(QStringLiteral("SZ%1").arg(300001 + 3 * i, 6, 10, QLatin1Char('0')));
    return codes;
}

const QStringList kIndustryNames = {
    QStringLiteral("银行"),     QStringLiteral("证券"),     QStringLiteral("保险"),   QStringLiteral("煤炭"),
    QStringLiteral("钢铁"),     QStringLiteral("有色金属"), QStringLiteral("化工"),   QStringLiteral("建材"),
    QStringLiteral("汽车整车"), QStringLiteral("家电"),     QStringLiteral("食品饮料"), QStringLiteral("空壳行业"),
};
const QStringList kConceptNames = {
    QStringLiteral("新能源车"), QStringLiteral("光伏"),     QStringLiteral("储能"),   QStringLiteral("芯片"),
    QStringLiteral("人工智能"), QStringLiteral("空壳概念"), QStringLiteral("云计算"), QStringLiteral("数字货币"),
    QStringLiteral("医疗器械"), QStringLiteral("创新药"),   QStringLiteral("军工"),   QStringLiteral("物联网"),
};

// The maker's theme names: a subject and an ending, 120 different ones.
const QStringList kThemeWords = {
    QStringLiteral("芯片"), QStringLiteral("新能源"), QStringLiteral("人工智能"), QStringLiteral("医药"),
    QStringLiteral("军工"), QStringLiteral("消费"),   QStringLiteral("光伏"),     QStringLiteral("储能"),
    QStringLiteral("锂电"), QStringLiteral("氢能"),   QStringLiteral("航天"),     QStringLiteral("数据"),
};
const QStringList kThemeTails = {
    QStringLiteral("概念"), QStringLiteral("龙头"), QStringLiteral("产业链"), QStringLiteral("设备"),
    QStringLiteral("材料"), QStringLiteral("应用"), QStringLiteral("服务"),   QStringLiteral("板块"),
    QStringLiteral("制造"), QStringLiteral("平台"),
};
constexpr int kMakerThemeFirstCode = 1001;
constexpr int kBaseStockCount = 200;
constexpr int kShanghaiBaseStocks = 100;

QList<Sector> makeSectors()
{
    const QStringList stocks = aShareCodes();
    QList<Sector> sectors;
    // Members are taken at indices (seed·7 + j·29) % 200, so seed 0 gives 0, 29, 58, 87, 116 and
    // 145. The "空壳" blocks are added with no members.
    auto add = [&](const QString &code, const QString &name, int seed, bool empty, Sector::Kind kind) {
        Sector sector{code, name, {}, kind};
        if (!empty) {
            for (int j = 0; j < kMembersPerSector; ++j)
                sector.members.append(stocks.at((seed * 7 + j * 29) % stocks.size()));
        }
        sectors.append(sector);
    };
    for (int i = 0; i < kIndustryNames.size(); ++i)
        add(QStringLiteral("B$991%1").arg(i + 1, 3, 10, QLatin1Char('0')), kIndustryNames.at(i), i,
            kIndustryNames.at(i) == QStringLiteral("空壳行业"), Sector::Kind::Industry);
    for (int i = 0; i < kConceptNames.size(); ++i) {
        // The first six concepts get "B$993" and the rest "B$994", so "空壳概念" (i = 5) becomes the
        // empty block B$993006.
        const QString prefix = i < kConceptNames.size() / 2 ? QStringLiteral("B$993") : QStringLiteral("B$994");
        add(prefix + QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')), kConceptNames.at(i), 50 + i,
            kConceptNames.at(i) == QStringLiteral("空壳概念"), Sector::Kind::Concept);
    }
    // Blocks of other kinds (regions, styles) that the ranking lists too.
    add(QStringLiteral("B$992001"), QStringLiteral("华东地区"), 90, false, Sector::Kind::Region);
    add(QStringLiteral("B$995001"), QStringLiteral("高股息"), 95, false, Sector::Kind::Style);
    // The maker's themes: the theme list's leading stock (the i-th Shanghai stock) first.
    for (int i = 0; i < MarketBlocks::kMakerThemeCount; ++i) {
        // The word is i % 12 and the ending is (i / 12) % 10, so i = 13 gives "新能源龙头". Names stay
        // distinct while i is below 120.
        const QString name = kThemeWords.at(i % kThemeWords.size())
            + kThemeTails.at(i / kThemeWords.size() % kThemeTails.size());
        // Theme codes run from B$1001 upward, one per theme.
        Sector sector{QStringLiteral("B$%1").arg(kMakerThemeFirstCode + i), name, {}, Sector::Kind::MakerTheme};
        sector.members.append(stocks.at(i % kShanghaiBaseStocks));
        // Because 37 and 200 share no factor, raising j walks over every index, so the loop always
        // finds five new members after the leading one.
        for (int j = 1; sector.members.size() < kMembersPerSector; ++j) {
            const QString member = stocks.at((i * 11 + j * 37) % kBaseStockCount);
            if (!sector.members.contains(member))
                sector.members.append(member);
        }
        sectors.append(sector);
    }
    return sectors;
}

QList<WorldSecurity> makeWorld()
{
    const QStringList hkNames = {QStringLiteral("港湾控股"), QStringLiteral("维港电讯"), QStringLiteral("海澜置业"),
                                 QStringLiteral("香江银行"), QStringLiteral("九龙能源"), QStringLiteral("太平航运")};
    const QStringList usNames = {QStringLiteral("星河科技"), QStringLiteral("远景汽车"), QStringLiteral("云桥网络"),
                                 QStringLiteral("北美医疗"), QStringLiteral("湾区芯片"), QStringLiteral("道琼样本")};
    QList<WorldSecurity> list;
    // The seed is fixed, so world prices are the same on every run, whatever the market seed.
    Rng rng(0x770001);
    for (int i = 0; i < hkNames.size(); ++i)
        list.append({QStringLiteral("HK%1").arg(1 + i * 11, 5, 10, QLatin1Char('0')), hkNames.at(i),
                     round2(rng.uniform(2, 400)), i == 3});
    for (int i = 0; i < usNames.size(); ++i)
        list.append({QStringLiteral("US%1QM").arg(QChar(u'A' + i)), usNames.at(i),
                     round2(rng.uniform(5, 900)), false});
    // The hand-named securities are followed by WorldLists' own.
    list.append(WorldLists::securities());
    return list;
}

std::optional<double> fieldNumber(const QJsonObject &record, const QString &field)
{
    const QJsonValue value = record.value(field);
    // A field that is missing or not a number counts as absent when ordering.
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

QJsonObject pickFields(const QJsonObject &full, const QStringList &fields)
{
    // "Obj" is always kept, even if the requested fields leave it out, so every record still names
    // its security.
    QJsonObject picked{{QStringLiteral("Obj"), full.value(QStringLiteral("Obj"))}};
    for (const QString &field : fields) {
        const auto it = full.constFind(field);
        if (it != full.constEnd())
            picked.insert(field, *it);
    }
    return picked;
}

// Orders by `field` (records without it last), ties by code; "true" descending,
// "false" ascending, any other value leaves the order as it is.
void order(QList<QJsonObject> &records, const QString &field, const QString &desc)
{
    // A "desc" other than "true" or "false", including an absent one, leaves the records in the
    // order they were gathered.
    if (desc != QLatin1String("true") && desc != QLatin1String("false"))
        return;
    const bool descending = desc == QLatin1String("true");
    std::stable_sort(records.begin(), records.end(), [&](const QJsonObject &a, const QJsonObject &b) {
        const auto x = fieldNumber(a, field);
        const auto y = fieldNumber(b, field);
        // Records carrying the number come before those without it, in either direction. Equal
        // numbers and pairs that both lack it fall back to ordering by code.
        if (x.has_value() != y.has_value())
            return x.has_value();
        if (x && *x != *y)
            return descending ? *x > *y : *x < *y;
        return a.value(QStringLiteral("Obj")).toString() < b.value(QStringLiteral("Obj")).toString();
    });
}

QList<QJsonObject> cut(const QList<QJsonObject> &records, const WsRequest &request)
{
    bool hasStart = false;
    bool hasCount = false;
    // A "start" or "count" that is not an integer is treated as absent.
    const int start = request.queryValue(QStringLiteral("start")).toInt(&hasStart);
    const int count = request.queryValue(QStringLiteral("count")).toInt(&hasCount);
    // A negative start asks for that many records from the top of the order.
    if (hasStart && start < 0)
        return records.mid(0, std::min<qsizetype>(-qsizetype(start), records.size()));
    // For 12 records with start = 5 and count = 10, the window begins at 5 and n = clamp(10, 0, 7)
    // = 7. Without "start" and "count", every record is returned.
    const qsizetype from = hasStart ? std::clamp<qsizetype>(start, 0, records.size()) : 0;
    const qsizetype n = hasCount ? std::clamp<qsizetype>(count, 0, records.size() - from) : records.size() - from;
    return records.mid(from, n);
}

std::optional<QJsonObject> fullRecordOf(const MarketData &market, const QString &code, MarketData::OrderBook book)
{
    // A sector code is tried before a security, and a code that is neither is dropped from the
    // reply.
    if (auto sector = MarketBlocks::sectorRecord(market, code, book))
        return sector;
    if (const Security *security = market.find(code))
        return market.fullRecord(*security, book);
    return std::nullopt;
}

} // namespace

const QString &MarketBlocks::allAShareBlock()
{
    // Each "\\\\" in the literal puts two backslash characters into the path, so the text matched
    // against "gql" contains doubled backslashes.
    static const QString path = QStringLiteral("股票\\\\市场分类\\\\全部A股");
    return path;
}

const QString &MarketBlocks::indexBlockFolder()
{
    static const QString path = QStringLiteral("股票\\\\rir自定义\\\\指数板块\\\\");
    return path;
}

const QList<Sector> &MarketBlocks::sectors()
{
    // The list is built once, so the pointers handed out by findSector, sectorNamed and
    // makerThemes keep pointing into it.
    static const QList<Sector> list = makeSectors();
    return list;
}

const Sector *MarketBlocks::findSector(const QString &code)
{
    for (const Sector &sector : sectors()) {
        if (sector.code == code)
            return &sector;
    }
    return nullptr;
}

const QList<WorldSecurity> &MarketBlocks::worldSecurities()
{
    static const QList<WorldSecurity> list = makeWorld();
    return list;
}

const Sector *MarketBlocks::sectorNamed(const QString &name)
{
    for (const Sector &sector : sectors()) {
        if (sector.name == name)
            return &sector;
    }
    return nullptr;
}

QList<const Sector *> MarketBlocks::makerThemes()
{
    QList<const Sector *> list;
    for (const Sector &sector : sectors()) {
        if (sector.kind == Sector::Kind::MakerTheme)
            list.append(&sector);
    }
    return list;
}

const WorldSecurity *MarketBlocks::findWorld(const QString &code)
{
    for (const WorldSecurity &security : worldSecurities()) {
        if (security.code == code)
            return &security;
    }
    return nullptr;
}

std::optional<QJsonObject> MarketBlocks::sectorRecord(const MarketData &market, const QString &code,
                                                      MarketData::OrderBook book)
{
    const Sector *sector = findSector(code);
    // A sector that MarketData does not also list as a security gets no record.
    const Security *level = sector ? market.find(code) : nullptr;
    if (!level)
        return std::nullopt;
    // An empty block gets only its code, name and ShiFouTingPai 0, without quote fields, so it has
    // no ZhangFu and ranks last.
    if (sector->members.isEmpty()) {
        return QJsonObject{{QStringLiteral("Obj"), sector->code},
                           {QStringLiteral("ZhongWenJianCheng"), sector->name},
                           {QStringLiteral("ShiFouTingPai"), 0}};
    }
    QJsonObject record = market.fullRecord(*level, book);
    QJsonObject best;
    for (const QString &member : sector->members) {
        const QJsonObject r = market.fullRecord(*market.find(member), MarketData::OrderBook::Left);
        const double change = r.value(QStringLiteral("ZhangFu")).toDouble();
        // The member with the highest ZhangFu becomes the leading stock, and on a tie the earlier
        // member stays. Members are always read with the Left order book.
        if (best.isEmpty() || change > best.value(QStringLiteral("ZhangFu")).toDouble()) {
            best = {{QStringLiteral("ZhongWenJianCheng"), r.value(QStringLiteral("ZhongWenJianCheng"))},
                    {QStringLiteral("ZhangFu"), change},
                    {QStringLiteral("ZuiXinJia"), r.value(QStringLiteral("ZuiXinJia"))}};
        }
    }
    record.insert(QStringLiteral("LingZhangGu"), best);
    return record;
}

QJsonObject MarketBlocks::worldRecord(const MarketData &market, const WorldSecurity &s)
{
    if (const Security *security = market.find(s.code))
        return market.fullRecord(*security);
    return {{QStringLiteral("Obj"), s.code}, {QStringLiteral("ZhongWenJianCheng"), s.name}};
}

QJsonArray MarketBlocks::ranking(const MarketData &market)
{
    QList<QJsonObject> records;
    // The vendor's own blocks; the maker's themes are quoted but not ranked.
    for (const Sector &sector : sectors()) {
        // The maker's themes are skipped, so only the industry, concept, region and style blocks
        // are ranked.
        if (sector.kind != Sector::Kind::MakerTheme)
            records.append(*sectorRecord(market, sector.code, MarketData::OrderBook::Left));
    }
    order(records, QStringLiteral("ZhangFu"), QStringLiteral("true"));
    QJsonArray entries;
    for (const QJsonObject &record : records) {
        const QJsonValue value = record.value(QStringLiteral("ZhangFu"));
        // Value is null when the record carries no ZhangFu, as happens for the empty blocks.
        entries.append(QJsonObject{{QStringLiteral("Obj"), record.value(QStringLiteral("Obj"))},
                                   {QStringLiteral("Value"), value.isDouble() ? value : QJsonValue::Null}});
    }
    return entries;
}

std::optional<QJsonObject> MarketBlocks::stkData(const MarketData &market, const WsRequest &request)
{
    const QStringList fields = request.listValue(QStringLiteral("field"));
    const QString orderBy = request.queryValue(QStringLiteral("orderby"));
    // The order book is chosen from the requested fields together with the order field.
    const MarketData::OrderBook book = MarketData::orderBookFor(QStringList(fields) << orderBy);
    QList<QJsonObject> full;
    const QString gql = request.queryValue(QStringLiteral("gql"));
    // A gql request is served only for the exact all-A-share block path, and index securities are
    // left out of it.
    if (!gql.isEmpty()) {
        if (gql != QStringLiteral("block=") + allAShareBlock())
            return std::nullopt;
        for (const Security &security : market.securities()) {
            if (!security.index)
                full.append(market.fullRecord(security, book));
        }
    } else {
        // A request with neither "gql" nor an "obj" item is not served at all.
        const QStringList codes = request.listValue(QStringLiteral("obj"));
        // An empty "obj" (a list screen with no rows) is answered with no records.
        if (codes.isEmpty() && !request.query.hasQueryItem(QStringLiteral("obj")))
            return std::nullopt;
        for (const QString &code : codes) {
            if (auto record = fullRecordOf(market, code, book))
                full.append(*record);
        }
    }
    // Ordering happens before cutting, so "start" and "count" select from the ordered list.
    order(full, orderBy, request.queryValue(QStringLiteral("desc")));
    QJsonArray records;
    for (const QJsonObject &record : cut(full, request))
        records.append(pickFields(record, fields));
    return QJsonObject{{QStringLiteral("Id"), kStkDataKind}, {QStringLiteral("RepDataStkData"), records}};
}

std::optional<QJsonObject> MarketBlocks::sortRange(const MarketData &market, const WsRequest &request)
{
    // Only the block market "B$" is ranked; any other value is not served.
    if (request.queryValue(QStringLiteral("market")) != QLatin1String("B$"))
        return std::nullopt;
    return QJsonObject{{QStringLiteral("Id"), kSortKind}, {QStringLiteral("RepDataPaiXu"), ranking(market)}};
}

std::optional<QJsonObject> MarketBlocks::blockObj(const MarketData &, const WsRequest &request)
{
    const QString gql = request.queryValue(QStringLiteral("gql"));
    const QString folder = QStringLiteral("block=") + indexBlockFolder();
    // The text after the folder is taken as a sector name. An unknown or empty sector still gets a
    // reply, with an empty list.
    if (!gql.startsWith(folder))
        return std::nullopt;
    const QString name = gql.mid(folder.size());
    QJsonArray blocks;
    // Every sector's members by its name (industries and regions too: their rows open
    // the theme screen as well).
    if (const Sector *sector = sectorNamed(name); sector && !sector->members.isEmpty())
        blocks.append(QJsonObject{{QStringLiteral("obj"), QJsonArray::fromStringList(sector->members)}});
    return QJsonObject{{QStringLiteral("Id"), kBlockObjKind}, {QStringLiteral("RepDataBlockObjOutput"), blocks}};
}

void installMarketBlockRoutes(Gateway &gateway)
{
    // Each handler reads the gateway's market when its request arrives, not when the route is
    // installed.
    Gateway *g = &gateway;
    gateway.wsRoute(QStringLiteral("/stkdata"),
                    [g](const WsRequest &request) { return MarketBlocks::stkData(g->market(), request); });
    gateway.wsRoute(QStringLiteral("/sort/range"),
                    [g](const WsRequest &request) { return MarketBlocks::sortRange(g->market(), request); });
    gateway.wsRoute(QStringLiteral("/block/obj"),
                    [g](const WsRequest &request) { return MarketBlocks::blockObj(g->market(), request); });
}

} // namespace gateway
