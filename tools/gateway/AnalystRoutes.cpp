/*
 * Serves the made-up analyst ranking, hot stocks and research reports. The constructor builds all
 * data once from the gateway seed and market: one record per analyst name from SearchRoutes, a
 * list of hot stocks picked from the non-index securities, and reports that link hot stocks to
 * analysts. The reports are sorted by stock and then newest first. The query methods derive every
 * JSON answer from those three lists on each call, and install registers the routes that parse
 * paths and queries and call them. _now, fixed at construction, is the reference point for report
 * dates and for the monthsAgo filters.
 */
#include "tools/gateway/AnalystRoutes.h"

#include "tools/gateway/MadeUpNames.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/HttpStatus.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/SearchRoutes.h"

#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace gateway {
namespace {

constexpr int kLowWinRateAnalyst = 10;   // accuracy below 1 %
constexpr int kSilentAnalyst = 11;       // recommended nothing in five years
constexpr int kMissingPhotoAnalyst = 2;  // its portrait answers 404
// monthsAgo counts in 30-day months.
constexpr int kDaysPerMonth = 30;
// Report dates fall 3 to 1702 days before _now.
constexpr int kReportSpanDays = 1700;
// A report's end date is its date plus 180 days.
constexpr int kReportValidDays = 180;
// Ids of ordinary reports count up from here; one report takes kLargeReportId instead.
constexpr qint64 kFirstReportId = 1000;
// The third hot stock is the suspended stock whenever the market has it.
constexpr int kSuspendedHotIndex = 2;

// The analysts work at six made-up securities firms.
constexpr int kInstituteCount = 6;

// A 1 x 1 PNG: the gateway has no image library.
const QByteArray kPortrait = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");

double cents(double value)
{
    // Rounds to whole cents: 12.6001 becomes 1260.01, rounds to 1260 and gives 12.6.
    return qRound64(value * 100) / 100.0;
}

QString priceText(double value)
{
    // Always two decimals, so 12.6 becomes "12.60"; some fields are sent as such texts.
    return QString::number(value, 'f', 2);
}

} // namespace

AnalystRoutes::AnalystRoutes(Gateway &gateway)
    : _gateway(gateway)
{
    // Report dates count back from today, so "monthsAgo" always splits the same way.
    _now = QDateTime(QDateTime::currentDateTimeUtc().date(), QTime(12, 0), Qt::UTC);
    const quint32 seed = gateway.seed();
    for (int i = 0; i < SearchRoutes::kAnalystCount; ++i) {
        Analyst a;
        // Ids run a001, a002 and on, zero-padded to three digits.
        a.id = QStringLiteral("a%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        a.name = SearchRoutes::analystNames().at(i);
        // Analysts cycle through six firms, so the first and the seventh share one.
        a.instituteShort = MadeUpNames::brokerage(quint64(i % kInstituteCount));
        a.institute = MadeUpNames::brokerageFullName(quint64(i % kInstituteCount));
        // The modulo keeps the suffix in 10000..99999, always five digits. With seed 0, the
        // analyst at i = 1 gets S0880510977.
        a.certificateNum = QStringLiteral("S08805%1").arg(10000 + int((seed * 131 + i * 977) % 90000), 5, 10, QLatin1Char('0'));
        // The rate falls by 4.125 per rank, plus up to 0.06 from the seed; analyst 0 with seed 3
        // gets 80.03.
        a.winRate = i == kLowWinRateAnalyst ? 0.5 : 80.0 - i * 4.125 + (seed % 7) / 100.0;
        a.rank = i + 1;
        _analysts.append(a);
    }

    QList<const Security *> stocks;
    for (const Security &security : gateway.market().securities()) {
        if (!security.index)
            stocks.append(&security);
    }
    // Takes every 13th stock, wrapping around the list; a market without stocks gives no hot
    // stocks.
    for (int h = 0; h < kHotStockCount && !stocks.isEmpty(); ++h) {
        const Security *stock = stocks.at((h * 13) % stocks.size());
        if (h == kSuspendedHotIndex) {
            if (const Security *suspended = gateway.market().find(MarketData::suspendedStockCode()))
                stock = suspended;
        }
        _hot.append({QStringLiteral("h%1").arg(h + 1, 3, 10, QLatin1Char('0')), stock->code, stock->name});
    }

    qint64 nextId = kFirstReportId;
    for (int h = 0; h < _hot.size(); ++h) {
        const Security *stock = gateway.market().find(_hot.at(h).code);
        // For a stock missing from the market, the targets are based on 10.0.
        const double price = stock ? stock->prevClose : 10.0;
        QSet<int> seen;
        // Hot stock h gets up to h % 4 + 1 analysts, h, h + 3, h + 6 and on, modulo 11. Analyst 11
        // therefore never appears, and repeats are skipped.
        for (int j = 0; j <= h % 4; ++j) {
            // Every analyst but the silent one, the last, gets reports.
            static_assert(kSilentAnalyst == SearchRoutes::kAnalystCount - 1);
            const int analyst = (h + j * 3) % kSilentAnalyst;
            if (seen.contains(analyst))
                continue;
            seen.insert(analyst);
            // Each analyst gets 1 to 3 reports per stock.
            const int count = 1 + (h + j) % 3;
            for (int k = 0; k < count; ++k) {
                Report r;
                // The second report made carries kLargeReportId, and nextId does not advance for
                // it.
                r.id = _reports.size() == 1 ? kLargeReportId : nextId++;
                r.analyst = analyst;
                r.hot = h;
                const int daysAgo = 3 + (h * 11 + j * 37 + k * 101) % kReportSpanDays;
                // Every other report lands late in the UTC day: its Beijing date is the next one.
                r.date = _now.addDays(-daysAgo).addSecs((h + k) % 2 ? 4 * 3600 : -10 * 3600);
                // The low target is 5 to 14 % above the previous close: price 10 with h + k = 0
                // gives 10.50 and a high of 12.60.
                r.low = cents(price * (1.05 + 0.01 * ((h + k) % 10)));
                r.high = cents(r.low * 1.2);
                // maxRate ranges from -14.7 to 44.3.
                r.maxRate = ((h * 7 + analyst * 3 + k * 5) % 60) - 15 + 0.3;
                _reports.append(r);
            }
        }
    }
    // Newest first within each stock: the lists are sent in this order.
    std::stable_sort(_reports.begin(), _reports.end(), [](const Report &a, const Report &b) {
        // Stock order first, then newest first. The sort is stable, so equal dates keep their
        // creation order.
        return a.hot != b.hot ? a.hot < b.hot : a.date > b.date;
    });
    install();
}

QString AnalystRoutes::stamp(const QDateTime &date)
{
    // Converts to UTC and writes milliseconds with a 'Z' suffix.
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

QString AnalystRoutes::photoOf(int analyst) const
{
    // Analyst index 2 points at missing.png, which the image route answers with 404 because no
    // analyst id matches it.
    const QString file = analyst == kMissingPhotoAnalyst ? QStringLiteral("missing") : _analysts.at(analyst).id;
    return _gateway.baseUrl() + QStringLiteral("/img/analyst/%1.png").arg(file);
}

QList<const AnalystRoutes::Report *> AnalystRoutes::reportsOf(int analyst) const
{
    QList<const Report *> list;
    for (const Report &r : _reports) {
        if (r.analyst == analyst)
            list.append(&r);
    }
    // Newest first across all stocks, so first() is the analyst's latest report.
    std::stable_sort(list.begin(), list.end(), [](const Report *a, const Report *b) { return a->date > b->date; });
    return list;
}

int AnalystRoutes::hotIndexOfCode(const QString &sixDigits) const
{
    for (int h = 0; h < _hot.size(); ++h) {
        // Hot codes carry a two-character market prefix while callers pass only the six digits;
        // the first match wins.
        if (_hot.at(h).code.mid(2) == sixDigits)
            return h;
    }
    return -1;
}

QJsonObject AnalystRoutes::analystRecord(int index) const
{
    const Analyst &a = _analysts.at(index);
    QJsonObject record{
        {QStringLiteral("_id"), a.id},
        {QStringLiteral("name"), a.name},
        {QStringLiteral("photo"), photoOf(index)},
        {QStringLiteral("photo2"), photoOf(index)},
        {QStringLiteral("sex"), index % 2 ? QStringLiteral("女") : QStringLiteral("男")},
        {QStringLiteral("certificateNum"), a.certificateNum},
        {QStringLiteral("institute"), a.institute},
        {QStringLiteral("instituteShort"), a.instituteShort},
        {QStringLiteral("positionName"), QStringLiteral("分析师")},
        {QStringLiteral("winRate"), a.winRate},
        {QStringLiteral("rank"), a.rank},
        {QStringLiteral("stars"), QJsonArray{}},
    };
    const QList<const Report *> own = reportsOf(index);
    // Analysts without reports, such as the silent one, get no latestReport and no rate fields.
    if (own.isEmpty())
        return record;
    const Report *latest = own.first();
    const HotStock &stock = _hot.at(latest->hot);
    record.insert(QStringLiteral("latestReport"), QJsonObject{
        {QStringLiteral("sName"), stock.name},
        {QStringLiteral("sCode"), stock.code.mid(2)},
        {QStringLiteral("reportDate"), stamp(latest->date)},
        {QStringLiteral("fTargetPriceL"), latest->low},
        // The API sends some figures as texts.
        {QStringLiteral("fTargetPriceH"), priceText(latest->high)},
    });
    // Both searches compare maxRate; on ties the earliest report in newest-first order is chosen.
    const auto best = std::max_element(own.begin(), own.end(), [](auto a, auto b) { return a->maxRate < b->maxRate; });
    const auto worst = std::min_element(own.begin(), own.end(), [](auto a, auto b) { return a->maxRate < b->maxRate; });
    record.insert(QStringLiteral("maxRateStock"), QJsonObject{{QStringLiteral("sName"), _hot.at((*best)->hot).name},
                                                              {QStringLiteral("sCode"), _hot.at((*best)->hot).code.mid(2)},
                                                              {QStringLiteral("maxRate"), (*best)->maxRate}});
    // With a single report the best and the worst are the same, so minRateStock is added only for
    // two or more.
    if (own.size() > 1) {
        record.insert(QStringLiteral("minRateStock"), QJsonObject{{QStringLiteral("sName"), _hot.at((*worst)->hot).name},
                                                                  {QStringLiteral("sCode"), _hot.at((*worst)->hot).code.mid(2)},
                                                                  {QStringLiteral("minRate"), (*worst)->maxRate}});
    }
    return record;
}

QJsonArray AnalystRoutes::analysts(int page, int monthsAgo) const
{
    QList<int> chosen;
    for (int i = 0; i < _analysts.size(); ++i) {
        // A monthsAgo of 0 or less lists everyone. Otherwise an analyst's newest report must lie
        // within monthsAgo × 30 days of _now.
        if (monthsAgo > 0) {
            const QList<const Report *> own = reportsOf(i);
            if (own.isEmpty() || own.first()->date < _now.addDays(-monthsAgo * kDaysPerMonth))
                continue;
        }
        chosen.append(i);
    }
    QJsonArray list;
    // Pages start at 1, and page 0 or below gives an empty list. Page n covers the chosen indexes
    // from (n-1)*kPageSize up to n*kPageSize - 1.
    for (int i = (page - 1) * kPageSize; page > 0 && i < chosen.size() && i < page * kPageSize; ++i)
        list.append(analystRecord(chosen.at(i)));
    return list;
}

QJsonArray AnalystRoutes::hotStockPage(int page) const
{
    QJsonArray list;
    for (int h = (page - 1) * kPageSize; page > 0 && h < _hot.size() && h < page * kPageSize; ++h) {
        // Starts from the same summary hotStock answers, looked up by the six digits.
        const QJsonObject summary = hotStock(_hot.at(h).code.mid(2)).toObject();
        QJsonArray analystIds;
        QJsonArray reportIds;
        for (const Report &r : _reports) {
            if (r.hot != h)
                continue;
            reportIds.append(r.id);
            // Analyst ids come in first-report order without repeats; report ids are newest first,
            // as _reports is sorted.
            if (!analystIds.contains(_analysts.at(r.analyst).id))
                analystIds.append(_analysts.at(r.analyst).id);
        }
        QJsonObject entry = summary;
        entry.insert(QStringLiteral("_id"), _hot.at(h).id);
        entry.insert(QStringLiteral("rank"), h + 1);
        entry.insert(QStringLiteral("analystIds"), analystIds);
        entry.insert(QStringLiteral("reportIds"), reportIds);
        entry.insert(QStringLiteral("createdAt"), stamp(_now.addDays(-1)));
        entry.insert(QStringLiteral("updatedAt"), stamp(_now));
        list.append(entry);
    }
    return list;
}

QJsonValue AnalystRoutes::hotStock(const QString &code) const
{
    const int h = hotIndexOfCode(code);
    if (h < 0)
        return QJsonValue(QJsonValue::Null);
    double low = 0;
    double high = 0;
    int count = 0;
    for (const Report &r : _reports) {
        if (r.hot != h)
            continue;
        // low is the smallest and high the largest target over the stock's reports. With no
        // reports, both and count stay 0.
        low = count == 0 ? r.low : qMin(low, r.low);
        high = qMax(high, r.high);
        ++count;
    }
    // forceIndex grows by 1.75 per rank, so the fourth hot stock (h = 3) gets 40.25.
    return QJsonObject{
        {QStringLiteral("_id"), _hot.at(h).id},
        {QStringLiteral("sName"), _hot.at(h).name},
        {QStringLiteral("sCode"), _hot.at(h).code.mid(2)},
        {QStringLiteral("count"), count},
        {QStringLiteral("minFTargetPriceL"), low},
        {QStringLiteral("maxFTargetPriceH"), high},
        {QStringLiteral("forceIndex"), cents(35 + h * 1.75)},
    };
}

QJsonArray AnalystRoutes::judgments(const QString &code, int monthsAgo) const
{
    const int h = hotIndexOfCode(code);
    QJsonArray list;
    if (h < 0)
        return list;
    QList<int> order;
    QHash<int, QJsonArray> byAnalyst;
    for (const Report &r : _reports) {
        // The monthsAgo filter applies to each report here, not to the analyst's newest one.
        if (r.hot != h || (monthsAgo > 0 && r.date < _now.addDays(-monthsAgo * kDaysPerMonth)))
            continue;
        // Analysts are listed in the order of their newest report on this stock.
        if (!byAnalyst.contains(r.analyst))
            order.append(r.analyst);
        byAnalyst[r.analyst].append(QJsonObject{{QStringLiteral("qmxReportId"), r.id},
                                                {QStringLiteral("fTargetPriceL"), priceText(r.low)},
                                                {QStringLiteral("fTargetPriceH"), priceText(r.high)},
                                                {QStringLiteral("reportDate"), stamp(r.date)}});
    }
    for (const int a : std::as_const(order)) {
        // The entry id joins stock and analyst: h = 3 with analyst 6 gives 306.
        list.append(QJsonObject{{QStringLiteral("_id"), h * 100 + a},
                                {QStringLiteral("analystId"), _analysts.at(a).id},
                                {QStringLiteral("sCode"), code},
                                {QStringLiteral("name"), _analysts.at(a).name},
                                {QStringLiteral("winRate"), priceText(_analysts.at(a).winRate)},
                                {QStringLiteral("photo2"), photoOf(a)},
                                {QStringLiteral("reports"), byAnalyst.value(a)}});
    }
    return list;
}

QJsonArray AnalystRoutes::hotReports(const QString &hotId) const
{
    QJsonArray list;
    for (const Report &r : _reports) {
        // Matched by hot id such as h001, not by stock code; an unknown id gives an empty list.
        if (_hot.at(r.hot).id != hotId)
            continue;
        const Analyst &a = _analysts.at(r.analyst);
        list.append(QJsonObject{{QStringLiteral("_id"), QStringLiteral("r%1").arg(r.id)},
                                {QStringLiteral("qmxReportId"), r.id},
                                {QStringLiteral("reportDate"), stamp(r.date)},
                                {QStringLiteral("reportEndDate"), stamp(r.date.addDays(kReportValidDays))},
                                {QStringLiteral("sCode"), _hot.at(r.hot).code.mid(2)},
                                {QStringLiteral("sName"), _hot.at(r.hot).name},
                                {QStringLiteral("photo"), photoOf(r.analyst)},
                                {QStringLiteral("maxRate"), priceText(r.maxRate)},
                                {QStringLiteral("fTargetPriceL"), r.low},
                                {QStringLiteral("fTargetPriceH"), r.high},
                                {QStringLiteral("winRate"), a.winRate},
                                {QStringLiteral("names"), QJsonArray{a.name}},
                                {QStringLiteral("analystIds"), QJsonArray{a.id}}});
    }
    return list;
}

QJsonValue AnalystRoutes::analystSummary(const QString &id) const
{
    for (int i = 0; i < _analysts.size(); ++i) {
        if (_analysts.at(i).id != id)
            continue;
        QHash<int, double> bestPerStock;
        for (const Report *r : reportsOf(i))
            bestPerStock[r->hot] = qMax(bestPerStock.value(r->hot, -1000.0), r->maxRate);
        int win = 0;
        // A stock counts as won when its best rate is above 0; lose counts the rest.
        for (const double rate : std::as_const(bestPerStock))
            win += rate > 0 ? 1 : 0;
        return QJsonObject{{QStringLiteral("rank"), _analysts.at(i).rank},
                           {QStringLiteral("total"), bestPerStock.size()},
                           {QStringLiteral("winRate"), _analysts.at(i).winRate},
                           {QStringLiteral("win"), win},
                           {QStringLiteral("lose"), int(bestPerStock.size()) - win}};
    }
    // An unknown analyst id gives JSON null.
    return QJsonValue(QJsonValue::Null);
}

QJsonArray AnalystRoutes::analystStocks(const QString &id) const
{
    QJsonArray list;
    for (int i = 0; i < _analysts.size(); ++i) {
        if (_analysts.at(i).id != id)
            continue;
        QSet<int> seen;
        for (const Report *r : reportsOf(i)) {
            // reportsOf is newest first, so each stock appears once, with its newest report.
            if (seen.contains(r->hot))
                continue;
            seen.insert(r->hot);
            list.append(QJsonObject{{QStringLiteral("_id"), QStringLiteral("s%1").arg(r->id)},
                                    {QStringLiteral("maxRate"), priceText(r->maxRate)},
                                    {QStringLiteral("qmxReportId"), r->id},
                                    {QStringLiteral("reportDate"), stamp(r->date)},
                                    {QStringLiteral("sCode"), _hot.at(r->hot).code.mid(2)},
                                    {QStringLiteral("sName"), _hot.at(r->hot).name}});
        }
    }
    return list;
}

QJsonValue AnalystRoutes::report(qint64 id) const
{
    for (const Report &r : _reports) {
        if (r.id != id)
            continue;
        const Analyst &a = _analysts.at(r.analyst);
        const HotStock &stock = _hot.at(r.hot);
        QString brief;
        // Six numbered paragraphs, each quoting the report's target prices.
        for (int p = 1; p <= 6; ++p) {
            brief += QStringLiteral("%1. %2（%3）本期经营稳健，主营收入同比增长，毛利率保持行业前列；"
                                    "我们维持目标价%4元至%5元，提示原材料价格与需求波动风险。\n")
                         .arg(p).arg(stock.name, stock.code.mid(2), priceText(r.low), priceText(r.high));
        }
        // Exchange is the code's two-character market prefix, and StkCode holds the six digits.
        return QJsonObject{
            {QStringLiteral("AuthorName"), a.name},
            {QStringLiteral("Brief"), brief},
            {QStringLiteral("Exchange"), stock.code.left(2)},
            {QStringLiteral("GradeC"), QStringLiteral("买入")},
            {QStringLiteral("ID"), QString::number(r.id)},
            {QStringLiteral("InstituteFullName"), a.institute},
            {QStringLiteral("InstituteNameCN"), a.instituteShort},
            {QStringLiteral("IsAuthorStar"), QStringLiteral("0")},
            {QStringLiteral("PriceRC"), priceText(r.low)},
            {QStringLiteral("ReportDate"), stamp(r.date)},
            {QStringLiteral("SName"), stock.name},
            {QStringLiteral("StkCode"), stock.code.mid(2)},
            {QStringLiteral("TargetPriceH"), priceText(r.high)},
            {QStringLiteral("TargetPriceL"), priceText(r.low)},
            {QStringLiteral("Title"), QStringLiteral("%1（%2）深度报告：业绩稳步增长，维持买入评级").arg(stock.name, stock.code.mid(2))},
            {QStringLiteral("tmstamp"), QString::number(r.date.toSecsSinceEpoch())},
        };
    }
    // An unknown id gives JSON null inside the envelope.
    return QJsonValue(QJsonValue::Null);
}

void AnalystRoutes::install()
{
    // The lambdas keep only this pointer, so the object must stay alive while the routes can be
    // called.
    AnalystRoutes *self = this;
    const auto pageOf = [](const Request &request) {
        bool ok = false;
        const int page = request.queryValue(QStringLiteral("page")).toInt(&ok);
        // A missing or non-numeric page means page 1.
        return ok ? page : 1;
    };
    // Replaces the keyword-only route of the searches: the ranking pages share the path.
    _gateway.route("GET", QStringLiteral("/analyst/analysts"), [self, pageOf](const Request &request) {
        // Any keyword query, even an empty one, goes to the search results with the search's
        // delay; otherwise the request is a ranking page.
        if (request.hasQueryValue(QStringLiteral("keyword"))) {
            const QString keyword = request.queryValue(QStringLiteral("keyword"));
            Reply reply = Reply::envelope(self->_gateway.search().analysts(keyword));
            reply.delayMs = self->_gateway.search().lookupDelay(keyword);
            return reply;
        }
        return Reply::envelope(self->analysts(pageOf(request), request.queryValue(QStringLiteral("monthsAgo")).toInt()));
    });
    _gateway.route("GET", QStringLiteral("/analyst/analysts/*"), [self](const Request &request) {
        // "/analyst/analysts/a001/stocks" splits into a001 and stocks, and
        // "/analyst/analysts/a001" into a001 alone.
        const QStringList parts = request.path.mid(QStringLiteral("/analyst/analysts/").size()).split(QLatin1Char('/'));
        if (parts.size() == 2 && parts.at(1) == QLatin1String("stocks"))
            return Reply::envelope(self->analystStocks(parts.at(0)));
        if (parts.size() == 1)
            return Reply::envelope(self->analystSummary(parts.at(0)));
        return Reply::error(kNotFound, QStringLiteral("notFound"));
    });
    _gateway.route("GET", QStringLiteral("/analyst/hotStocks"), [self, pageOf](const Request &request) {
        return Reply::envelope(self->hotStockPage(pageOf(request)));
    });
    _gateway.route("GET", QStringLiteral("/analyst/hotStocks/*"), [self](const Request &request) {
        const QString rest = request.path.mid(QStringLiteral("/analyst/hotStocks/").size());
        // For "hotStocks//CODE/reports/V2" the rest is "/CODE/reports/V2", so the split gives an
        // empty part, CODE, reports and V2.
        const QStringList parts = rest.split(QLatin1Char('/'));
        // The app writes these two with a double slash: "hotStocks//CODE/reports/V2".
        if (parts.size() == 4 && parts.at(0).isEmpty() && parts.at(2) == QLatin1String("reports")
            && parts.at(3) == QLatin1String("V2")) {
            return Reply::envelope(self->judgments(parts.at(1), request.queryValue(QStringLiteral("monthsAgo")).toInt()));
        }
        // "hotStocks//h001/reports" takes a hot id, not a stock code.
        if (parts.size() == 3 && parts.at(0).isEmpty() && parts.at(2) == QLatin1String("reports"))
            return Reply::envelope(self->hotReports(parts.at(1)));
        // A single segment is the six-digit code; an unknown one answers null.
        if (parts.size() == 1)
            return Reply::envelope(self->hotStock(parts.at(0)));
        return Reply::error(kNotFound, QStringLiteral("notFound"));
    });
    _gateway.route("GET", QStringLiteral("/analyst/reports/*"), [self](const Request &request) {
        const QString text = request.path.mid(QStringLiteral("/analyst/reports/").size());
        bool ok = false;
        const double number = text.toDouble(&ok);
        // Non-numbers and fractions such as 1000.5 answer null, while 1000 or 1000.0 look up
        // report 1000.
        if (!ok || number != std::floor(number))
            return Reply::envelope(QJsonValue(QJsonValue::Null));
        return Reply::envelope(self->report(qint64(number)));
    });
    _gateway.route("GET", QStringLiteral("/img/analyst/*"), [self](const Request &request) {
        const QString file = request.path.mid(QStringLiteral("/img/analyst/").size());
        for (const Analyst &a : self->_analysts) {
            // Only "<id>.png" of a known analyst gets the portrait; missing.png and every other
            // name get 404.
            if (file == a.id + QStringLiteral(".png") && file != QStringLiteral("missing.png"))
                return Reply{200, "image/png", kPortrait, {}, 0};
        }
        return Reply::error(kNotFound, QStringLiteral("notFound"));
    });
}

} // namespace gateway
