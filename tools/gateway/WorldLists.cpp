/*
 * Supplies the securities the A-share market does not hold, together with two HTTP routes about
 * them. securities() joins the fixed kItems with members generated by addedMembers, which fills
 * each Hong Kong and US list up to kListLength with codes of its kSeries pattern, made-up names
 * and seeded closes. allLists appends those members to the hand-named lists. "/main/quotes"
 * returns one market's lists through lists(), and "/main/newStocks" returns new-stock records for
 * the weeks around the gateway's market day, built by week(). The member switches are read on each
 * request, so setting them changes the next answer.
 */
#include "tools/gateway/WorldLists.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/MadeUpNames.h"
#include "tools/gateway/MarketNumbers.h"
#include "tools/gateway/Rng.h"

#include <QDateTime>
#include <QHash>

namespace gateway {
namespace {

// One fixed security: its code, its name and the previous close that securities() passes on.
struct Item {
    const char *code;
    const char *name;
    double prevClose;
};

// Securities the A-share gateway does not know: the tiles, the extra list members and
// the global page's indexes, commodities, rates and currencies.
const Item kItems[] = {
    {"HKHSI", "恒生指数", 19800}, {"HKHSCEI", "国企指数", 7100}, {"HKHSCCI", "红筹指数", 3900},
    {"IXDJIA", "道琼斯", 38000}, {"IXNDX", "纳斯达克", 17500}, {"IXSPX", "标普500", 5100},
    {"HK00101", "港岛地产", 12.5}, {"HK00102", "深港物流", 8.3}, {"HK00103", "华南电力", 5.6},
    {"HK00104", "东方船务", 21.4}, {"HK00105", "新界水务", 3.2}, {"HK00106", "港九百货", 44.1},
    {"USGQM", "硅谷软件", 210}, {"USHQM", "中部铁路", 88},
    {"GIFTSE", "富时100", 7600}, {"GIFCHI", "法国CAC40", 7900}, {"GIN225", "日经225", 38500},
    {"GIKS11", "韩国综合", 2650}, {"GISENSEX", "印度孟买", 72000},
    {"CMGC", "COMEX黄金", 2050}, {"CMCL", "NYMEX原油", 78}, {"CMHG", "COMEX铜", 3.9},
    {"CMAL", "LME铝", 2250}, {"CMZN", "LME锌", 2450}, {"CMAG", "COMEX白银", 23},
    {"FXUSDCNY", "美元人民币", 7.12}, {"FXUSDCNH", "美元离岸人民币", 7.13}, {"FXEURCNY", "欧元人民币", 7.75},
    {"FXHKDCNY", "港币人民币", 0.91}, {"FXAUDCNY", "澳元人民币", 4.68}, {"FXCADCNY", "加元人民币", 5.27},
    {"FXCNYJPY", "人民币日元", 20.9}, {"FXGBPCNY", "英镑人民币", 9.05}, {"FXUSDX", "美元指数", 104},
    {"FXEURUSD", "欧元美元", 1.09}, {"FXGBPUSD", "英镑美元", 1.27}, {"FXUSDJPY", "美元日元", 149.5},
    {"FXUSDHKD", "美元港币", 7.82}, {"FXUSDCAD", "美元加元", 1.35}, {"FXAUDUSD", "澳元美元", 0.66},
};

// One list row as sent: "obj" and "name".
struct Entry {
    QString obj;
    QString name;
};

// `market` selects the request that sees the list; `key` is its key in the reply.
struct WorldList {
    const char *market;
    const char *key;
    QList<Entry> entries;
};

// Members each Hong Kong and US list takes on after its hand-named first ones, up to
// kListLength: codes of the list's own series, named by MadeUpNames.
struct Series {
    const char *key;
    const char *format; // the code, "%1" the member's number from 1
    double lowestClose;
    double highestClose;
};
// For example, format "HK002%1" with n = 3 gives "HK00203". The number is padded to two digits, so
// n = 100 would give three. A member's previous close is drawn from [lowestClose, highestClose].
const Series kSeries[] = {
    {"HSI", "HK002%1", 2, 400}, {"AH", "HK003%1", 2, 400},   {"CN", "USCN%1", 5, 900},
    {"TECH", "USTC%1", 5, 900}, {"DJ", "USDJ%1", 5, 900},
};

const QList<WorldList> &handNamedLists()
{
    // An obj may appear in several lists, and "AH" holds HK00101 twice under two names. The "HQ"
    // lists have no series, so they keep exactly these entries.
    static const QList<WorldList> lists = {
        {"HK", "AH", {{"HK00101", "港岛地产"}, {"HK00102", "深港物流"}, {"HK00103", "华南电力"},
                      {"HK00101", "港岛地产H"}}},
        {"HK", "HSI", {{"HK00001", "港湾控股"}, {"HK00012", "维港电讯"}, {"HK00023", "海澜置业"},
                       {"HK00034", "香江银行"}, {"HK00045", "九龙能源"}, {"HK00056", "太平航运"},
                       {"HK00101", "港岛地产"}, {"HK00102", "深港物流"}, {"HK00103", "华南电力"},
                       {"HK00104", "东方船务"}, {"HK00105", "新界水务"}, {"HK00106", "港九百货"}}},
        {"US", "CN", {{"USAQM", "星河科技"}, {"USBQM", "远景汽车"}, {"USCQM", "云桥网络"}}},
        {"US", "TECH", {{"USDQM", "北美医疗"}, {"USEQM", "湾区芯片"}, {"USGQM", "硅谷软件"}}},
        {"US", "DJ", {{"USFQM", "道琼样本"}, {"USHQM", "中部铁路"}}},
        {"HQ", "MAIN", {{"IXDJIA", "道琼斯"}, {"HKHSI", "恒生指数"}, {"IXNDX", "纳斯达克"}, {"IXSPX", "标普500"},
                        {"FXUSDX", "美元指数"}, {"FXUSDCNY", "美元人民币"}}},
        {"HQ", "QQ", {{"IXDJIA", "道琼斯"}, {"IXNDX", "纳斯达克"}, {"IXSPX", "标普500"}, {"GIFTSE", "富时100"},
                      {"GIFCHI", "法国CAC40"}, {"HKHSI", "恒生指数"}, {"GIN225", "日经225"},
                      {"GIKS11", "韩国综合"}, {"GISENSEX", "印度孟买"}}},
        {"HQ", "DZSP", {{"CMGC", "COMEX黄金"}, {"CMCL", "NYMEX原油"}, {"CMHG", "COMEX铜"}, {"CMAL", "LME铝"},
                        {"CMZN", "LME锌"}, {"CMAG", "COMEX白银"}}},
        {"HQ", "RMB", {{"FXUSDCNY", "美元人民币"}, {"FXUSDCNH", "美元离岸人民币"}, {"FXEURCNY", "欧元人民币"},
                       {"FXHKDCNY", "港币人民币"}, {"FXAUDCNY", "澳元人民币"}, {"FXCADCNY", "加元人民币"},
                       {"FXCNYJPY", "人民币日元"}, {"FXGBPCNY", "英镑人民币"}}},
        {"HQ", "WHSC", {{"FXUSDX", "美元指数"}, {"FXEURUSD", "欧元美元"}, {"FXGBPUSD", "英镑美元"},
                        {"FXUSDJPY", "美元日元"}, {"FXUSDHKD", "美元港币"}, {"FXUSDCAD", "美元加元"},
                        {"FXAUDUSD", "澳元美元"}}},
    };
    return lists;
}

// The members each series adds to its list, in list order.
const QList<QPair<QString, WorldSecurity>> &addedMembers()
{
    // Built once. The fixed seed and the running nameKey make codes, names and closes the same in
    // every run.
    static const QList<QPair<QString, WorldSecurity>> members = [] {
        QList<QPair<QString, WorldSecurity>> added;
        Rng rng(0x770002);
        // Counts across all series, so each generated member asks MadeUpNames for a key of its
        // own.
        quint64 nameKey = 0;
        for (const Series &series : kSeries) {
            qsizetype handNamed = 0;
            // The hand-named count is found by key alone.
            for (const WorldList &list : handNamedLists()) {
                if (QLatin1String(list.key) == QLatin1String(series.key))
                    handNamed = list.entries.size();
            }
            // With L = kListLength, a list of 12 hand-named entries gets members numbered 1 to L −
            // 12. A list already at L or longer gets none.
            for (int n = 1; handNamed + n <= WorldLists::kListLength; ++n) {
                WorldSecurity security;
                security.code = QString::fromLatin1(series.format).arg(n, 2, 10, QLatin1Char('0'));
                security.name = MadeUpNames::overseasCompany(nameKey++);
                security.prevClose = round2(rng.uniform(series.lowestClose, series.highestClose));
                // Generated members are marked as list members; the fixed kItems get false in
                // securities().
                security.joinedLists = true;
                added.append({QLatin1String(series.key), security});
            }
        }
        return added;
    }();
    return members;
}

const QList<WorldList> &allLists()
{
    static const QList<WorldList> lists = [] {
        // Copies the hand-named lists and appends each series' members in addedMembers order,
        // matching by key only.
        QList<WorldList> all = handNamedLists();
        for (WorldList &list : all) {
            for (const auto &[key, security] : addedMembers()) {
                if (key == QLatin1String(list.key))
                    list.entries.append({security.code, security.name});
            }
        }
        return all;
    }();
    return lists;
}

QJsonObject record(int n, const QString &name, const QString &stamp)
{
    // For member n, ipoCode is "7" followed by 30000 + n in five digits, and eCode is "SH6"
    // followed by 90000 + n. For example, n = 1 gives "730001" and "SH690001", and n = 4 has price
    // 8 + 4 × 1.25 = "13.00".
    const QString code = QStringLiteral("7%1").arg(30000 + n, 5, 10, QLatin1Char('0'));
    return {{QStringLiteral("eCode"), QStringLiteral("SH6%1").arg(90000 + n, 5, 10, QLatin1Char('0'))},
            {QStringLiteral("iCode"), QStringLiteral("IPO%1").arg(n)},
            {QStringLiteral("ipoCode"), code},
            {QStringLiteral("ipoPrice"), QString::number(8 + n * 1.25, 'f', 2)},
            {QStringLiteral("ipoPurchaseDate"), stamp},
            {QStringLiteral("name"), name}};
}

} // namespace

WorldLists::WorldLists(Gateway &gateway)
    : _gateway(gateway)
{
    gateway.route("GET", QStringLiteral("/main/quotes"), [this](const Request &request) {
        // A failure status answers before any list is built.
        if (_quotesFailStatus != 0)
            return Reply::error(_quotesFailStatus, QStringLiteral("serverError"));
        QJsonObject payload;
        // The missing-list switch sends a payload without "list", not an empty one.
        if (!_listMissing)
            payload.insert(QStringLiteral("list"), lists(request.queryValue(QStringLiteral("market"))));
        // Reply::json is used here directly so that "version" can sit beside "payload".
        return Reply::json({{QStringLiteral("message"), QStringLiteral("ok")},
                            {QStringLiteral("payload"), payload},
                            {QStringLiteral("version"), _version}});
    });
    gateway.route("GET", QStringLiteral("/main/newStocks"), [this](const Request &) {
        if (_newStocksFailStatus != 0)
            return Reply::error(_newStocksFailStatus, QStringLiteral("serverError"));
        QJsonObject payload{{QStringLiteral("currentWeek"), week(0)}, {QStringLiteral("nextWeek"), week(1)}};
        // Only the last week can be left out; the current and next weeks are always sent.
        if (!_lastWeekMissing)
            payload.insert(QStringLiteral("lastWeek"), week(-1));
        return Reply::envelope(payload);
    });
}

QList<WorldSecurity> WorldLists::securities()
{
    QList<WorldSecurity> list;
    // Fixed items come first, then the generated members in series order.
    for (const Item &item : kItems)
        list.append({QLatin1String(item.code), QString::fromUtf8(item.name), item.prevClose, false});
    for (const auto &member : addedMembers())
        list.append(member.second);
    return list;
}

int WorldLists::rowsToFill(const QString &key)
{
    // Each Hong Kong and US list has one row more than a full list screen, and the "HQ" lists have
    // their own counts. Unknown keys give 0, QHash::value's default.
    static const QHash<QString, int> rows = {
        {QStringLiteral("HSI"), kFullListScreenRows + 1}, {QStringLiteral("AH"), kFullListScreenRows + 1},
        {QStringLiteral("CN"), kFullListScreenRows + 1},  {QStringLiteral("TECH"), kFullListScreenRows + 1},
        {QStringLiteral("DJ"), kFullListScreenRows + 1},  {QStringLiteral("MAIN"), 6},
        {QStringLiteral("QQ"), 9},                        {QStringLiteral("DZSP"), 5},
        {QStringLiteral("RMB"), 8},                       {QStringLiteral("WHSC"), 7},
    };
    return rows.value(key);
}

QJsonObject WorldLists::lists(const QString &market) const
{
    QJsonObject result;
    for (const WorldList &list : allLists()) {
        const QString key = QLatin1String(list.key);
        // An unknown market matches no list and gets an empty object; the omitted-key switch drops
        // one list by key.
        if (market != QLatin1String(list.market) || key == _omittedKey)
            continue;
        QJsonArray entries;
        // A positive cut keeps that many leading entries; 0 or less keeps them all.
        const QList<Entry> kept = _listCut > 0 ? list.entries.mid(0, _listCut) : list.entries;
        for (const Entry &entry : kept)
            entries.append(QJsonObject{{QStringLiteral("obj"), entry.obj}, {QStringLiteral("name"), entry.name}});
        result.insert(key, entries);
    }
    return result;
}

QDate WorldLists::day() const
{
    return _gateway.marketDay();
}

QString WorldLists::stampOf(const QDate &beijingDay)
{
    // The previous calendar day at 16:30 UTC, which is 00:30 on the given day in Beijing (UTC+8).
    return beijingDay.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T16:30:00.000Z");
}

const QList<QPair<QString, QString>> &WorldLists::newStocks()
{
    static const QList<QPair<QString, QString>> list = [] {
        const char *names[] = {"新股一", "新股甲", "新股乙", "新股五", "旧股二", "旧股四", "下股一", "下股四", "坏日期"};
        QList<QPair<QString, QString>> stocks;
        // Nine pairs whose codes, SH690001 to SH690009, match record()'s eCode for the same n.
        for (int n = 1; n <= 9; ++n)
            stocks.append({QStringLiteral("SH6%1").arg(90000 + n, 5, 10, QLatin1Char('0')), QString::fromUtf8(names[n - 1])});
        return stocks;
    }();
    return list;
}

QJsonArray WorldLists::week(int weekOffset) const
{
    // dayOfWeek runs from Monday = 1 to Sunday = 7. A Wednesday steps back 2 days to its Monday, a
    // Sunday steps back 6, and each offset adds 7 days.
    const QDate monday = day().addDays(1 - day().dayOfWeek() + 7 * weekOffset);
    auto at = [&](int dayIndex) { return stampOf(monday.addDays(dayIndex)); };
    auto nameOf = [](int n) { return newStocks().at(n - 1).second; };
    // The current week holds records 1 to 4, the last week 5 and 6, and the next week 7 to 9.
    // Record 9 carries a date text that is not a date, and any other offset gives an empty list.
    switch (weekOffset) {
    case 0:
        return {record(1, nameOf(1), at(0)), record(2, nameOf(2), at(2)), record(3, nameOf(3), at(2)),
                record(4, nameOf(4), at(4))};
    case -1:
        return {record(5, nameOf(5), at(1)), record(6, nameOf(6), at(3))};
    case 1:
        return {record(7, nameOf(7), at(0)), record(8, nameOf(8), at(3)),
                record(9, nameOf(9), QStringLiteral("not a date"))};
    default:
        return {};
    }
}

} // namespace gateway
