/*
 * Makes thirty days of made-up headlines and their influence values when constructed, then answers
 * the headline API routes on the gateway. build() draws two stocks per headline from the market's
 * securities and themes from the search side, and records an influence value for most ids.
 * dateFrom() stamps publish times and can run again when the market day changes. addressPictures()
 * rewrites the bodies once the gateway's address is known. Every route goes through one wrapper
 * that answers 500 when a failing path prefix is set. The switches are read on each request, so
 * they take effect on the next call.
 */
#include "tools/gateway/HeadlineRoutes.h"

#include "tools/gateway/InfluenceRoutes.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/HeadlineArticles.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/SearchRoutes.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTimeZone>

#include <zlib.h>

namespace gateway {

namespace {

const QString kListPath = QStringLiteral("/main/infos/appTopInfos");
const QString kOnePrefix = QStringLiteral("/main/infos/topInfos/");
const QString kEffectPath = QStringLiteral("/influence/effects/topInfo");
// Also the modulus base for the per-day count: counts run from 0 to kMaxPerDay.
constexpr int kMaxPerDay = 8;

// Appends one PNG chunk: a 4-byte big-endian length of `data`, the 4-byte type, the data, then a
// CRC-32 over the type and data but not over the length.
void appendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    const auto be32 = [&png](quint32 v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png.append(char((v >> shift) & 0xff));
    };
    be32(quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    png.append(typed);
    // zlib's crc32 started from 0 gives the standard CRC-32 that PNG uses.
    be32(quint32(crc32(0L, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))));
}

// A picture of one colour. 4 x 3 is enough for an image view, which scales it to its frame; a
// page shows a picture at its own size, so an article's chart is as wide as the page's text.
QByteArray solidPng(quint32 rgb, int width = 4, int height = 3)
{
    // The fixed eight-byte PNG signature; the explicit length keeps the embedded zero-free bytes
    // from being cut at a null.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    for (int v : {width, height})
        header.append(QByteArray::fromHex(QByteArray::number(v, 16).rightJustified(8, '0')));
    // Bit depth 8, colour type 2 (truecolour RGB), then compression, filter and interlace methods
    // all 0.
    header.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
    appendChunk(png, "IHDR", header);
    QByteArray raw;
    for (int y = 0; y < height; ++y) {
        // Each scanline opens with filter byte 0 (none), then `width` RGB triples; 4 x 3 gives 3 *
        // (1 + 12) = 39 raw bytes.
        raw.append(char(0));
        for (int x = 0; x < width; ++x)
            raw.append(char((rgb >> 16) & 0xff)).append(char((rgb >> 8) & 0xff)).append(char(rgb & 0xff));
    }
    // compressBound sizes the buffer for the worst case; compress sets `size` to the bytes it
    // used, and the resize below trims to that.
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray packed(int(size), Qt::Uninitialized);
    compress(reinterpret_cast<Bytef *>(packed.data()), &size, reinterpret_cast<const Bytef *>(raw.constData()),
             uLong(raw.size()));
    packed.resize(int(size));
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace

HeadlineRoutes::HeadlineRoutes(Gateway &gateway)
    : _gateway(gateway)
{
    // build() comes first because the routes serve _days and _effects, which build() fills from
    // the gateway's market, search and market day.
    build();
    install();
}

int HeadlineRoutes::headlineCount() const
{
    int count = 0;
    for (const QJsonArray &day : _days)
        count += int(day.size());
    return count;
}

void HeadlineRoutes::build()
{
    const auto &securities = _gateway.market().securities();
    // The first indexCodes().size() securities are skipped, so headlines name only the entries
    // after them.
    const int firstStock = int(MarketData::indexCodes().size());
    const QJsonArray themes = _gateway.search().themes();
    // k counts headlines across all days. It drives the stock choice, the theme, the influence
    // value and complete()'s index.
    int k = 0;
    for (int d = 0; d < kDayCount; ++d) {
        QJsonArray day;
        // 3, 8, 4, 0, 5, 1, 6, 2, 7, ...: every count from 0 to 8, day 0 holds three.
        const int count = (d * 5 + 3) % (kMaxPerDay + 1);
        for (int i = 0; i < count; ++i, ++k) {
            // Ids are "t", the day in two digits, "n", then the position: day 1, item 5 gives
            // "t01n5", the id HeadlineArticles picks for its markup fields.
            const QString id = QStringLiteral("t%1n%2").arg(d, 2, 10, QLatin1Char('0')).arg(i);
            QJsonObject headline{
                {QStringLiteral("_id"), id},
                {QStringLiteral("title"), QStringLiteral("第%1天的第%2条头条：市场关注新动向").arg(d + 1).arg(i + 1)},
                {QStringLiteral("content"), QStringLiteral("<p>头条正文 %1</p>").arg(id)},
                {QStringLiteral("source"), QStringLiteral("财经快讯")},
                {QStringLiteral("smallImgKey"), QStringLiteral("s-%1.png").arg(id)},
            };
            // Items 3 and 7 of a day have no summary.
            if (i % 4 != 3)
                headline.insert(QStringLiteral("summary"),
                                QStringLiteral("这是第%1天第%2条头条的摘要，讲述公司公告与行业变化带来的影响。").arg(d + 1).arg(i + 1));
            // Items 2 and 7 of a day have no "imgKey".
            if (i % 5 != 2)
                headline.insert(QStringLiteral("imgKey"), QStringLiteral("p-%1.png").arg(id));
            // Items 2 and 5 of a day have no stocks.
            if (i % 3 != 2) {
                QJsonArray stocks;
                for (int s = 0; s < 2; ++s) {
                    // Headline k takes the securities at offsets 2k and 2k+1 past the skipped
                    // ones, wrapping over their count; each stock has "code" without its first two
                    // characters and the full "eCode".
                    const auto &stock = securities.at(firstStock + (k * 2 + s) % (securities.size() - firstStock));
                    stocks.append(QJsonObject{{QStringLiteral("name"), stock.name},
                                              {QStringLiteral("code"), stock.code.mid(2)},
                                              {QStringLiteral("eCode"), stock.code}});
                }
                headline.insert(QStringLiteral("stocks"), stocks);
            }
            // A searchable theme, then a concept block that the market data quotes (every
            // fifth of those without "iCode").
            if (i % 4 != 1 && !themes.isEmpty())
                headline.insert(QStringLiteral("themes"),
                                QJsonArray{themes.at(k % themes.size()).toObject().value(QStringLiteral("theme")),
                                           InfluenceRoutes::quotedTheme(k, k % 5 != 0)});
            // Every sixth id has no influence record, the one before it a value too small to show.
            if (k % 6 == 4)
                _effects.insert(id, 5e-11);
            else if (k % 6 != 5)
                _effects.insert(id, 0.001 + (k % 97) * 0.0001);
            // Called after every other field is set, so its body replaces the placeholder
            // "content" and its markup fields win.
            HeadlineArticles::complete(headline, k);
            day.append(headline);
        }
        _days.append(day);
    }
    // Dates are stamped only once every day exists, since dateFrom walks _days.
    dateFrom(_gateway.marketDay());
}

void HeadlineRoutes::dateFrom(const QDate &marketDay)
{
    for (int d = 0; d < int(_days.size()); ++d) {
        // Day 0 is `marketDay` itself; day d is d trading days earlier.
        const QDate date = MarketCalendar::tradingDayBefore(marketDay, d);
        QJsonArray &day = _days[d];
        for (int i = 0; i < int(day.size()); ++i) {
            // 09:00 Beijing time on, ten minutes apart.
            const QDateTime at(date, QTime(1, 0).addSecs(i * 600), QTimeZone::utc());
            QJsonObject headline = day.at(i).toObject();
            // Both strings are in UTC, so "publishTime" reads 01:00 for the first item of a day,
            // not 09:00.
            headline.insert(QStringLiteral("publishedAt"), at.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")));
            headline.insert(QStringLiteral("publishTime"), at.toString(QStringLiteral("MM-dd HH:mm")));
            // QJsonArray hands out copies, so the changed object has to be written back into its
            // slot.
            day[i] = headline;
        }
    }
}

void HeadlineRoutes::addressPictures(const QString &baseUrl)
{
    for (QJsonArray &day : _days) {
        for (int i = 0; i < int(day.size()); ++i)
            day[i] = HeadlineArticles::served(day.at(i).toObject(), baseUrl);
    }
}

QJsonObject HeadlineRoutes::headline(const QString &id) const
{
    // A linear scan over every day; the first match wins.
    for (const QJsonArray &day : _days) {
        for (const QJsonValue value : day) {
            if (value.toObject().value(QStringLiteral("_id")).toString() == id)
                return value.toObject();
        }
    }
    return {};
}

QJsonObject HeadlineRoutes::effectOf(const QString &id) const
{
    const auto it = _effects.constFind(id);
    if (it == _effects.cend())
        return {};
    return QJsonObject{{QStringLiteral("rid"), id}, {QStringLiteral("effect"), *it}};
}

QJsonObject HeadlineRoutes::listPage(int page) const
{
    QJsonArray payload;
    // The bad day is an object, not a list, placed ahead of the real days.
    if (_badDay)
        payload.append(QJsonObject{{QStringLiteral("_id"), QStringLiteral("notADay")}});
    // Page 1 holds days 0 to 6, page 2 days 7 to 13, and page 5 only days 28 and 29. Page 6 and
    // any page below 1 get no days. Each day goes in as a nested array.
    for (int d = (page - 1) * kDaysPerPage; page >= 1 && d < page * kDaysPerPage && d < _days.size(); ++d)
        payload.append(_days.at(d));
    // "totalNum" counts all headlines, not just the ones on this page, unless setTotalNum has set
    // another value.
    const int total = _totalNum >= 0 ? _totalNum : headlineCount();
    return QJsonObject{{QStringLiteral("message"), QStringLiteral("ok")},
                       {QStringLiteral("payload"), payload},
                       {QStringLiteral("pageInfo"), QJsonObject{{QStringLiteral("totalNum"), total}}}};
}

void HeadlineRoutes::install()
{
    // The handlers keep this pointer and read the switches when a request comes in, so setter
    // calls made after install() still apply.
    HeadlineRoutes *self = this;
    // Wraps a handler so that a path starting with the failing prefix answers 500 before the
    // handler runs.
    const auto guarded = [self](Gateway::HttpHandler handler) {
        return [self, handler](const Request &request) {
            if (!self->_failingPath.isEmpty() && request.path.startsWith(self->_failingPath))
                return Reply::serverError();
            return handler(request);
        };
    };
    _gateway.route("GET", kListPath, guarded([self](const Request &request) {
        bool ok = false;
        const int page = request.queryValue(QStringLiteral("page")).toInt(&ok);
        // Only "days=7" with an integer page is accepted; anything else gets 400.
        if (!ok || request.queryValue(QStringLiteral("days")) != QLatin1String("7"))
            return Reply::error(400, QStringLiteral("badRequest"));
        return Reply::json(self->listPage(page));
    }));
    _gateway.route("GET", kOnePrefix + QLatin1Char('*'), guarded([self](const Request &request) {
        // The id is the rest of the path after the prefix, used as it stands with no decoding.
        const QJsonObject found = self->headline(request.path.mid(kOnePrefix.size()));
        if (found.isEmpty())
            return Reply::error(404, QStringLiteral("notFound"));
        return Reply::envelope(found);
    }));
    // Makes the add or delete handler; each call logs the sign followed by the posted "nid".
    const auto collect = [self](QChar sign) {
        return [self, sign](const Request &request) {
            self->_collectLog.append(sign + request.formValue(QStringLiteral("nid")));
            return Reply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("ok")}});
        };
    };
    _gateway.route("POST", QStringLiteral("/main/api/users/news/add"), guarded(collect(QLatin1Char('+'))));
    _gateway.route("POST", QStringLiteral("/main/api/users/news/delete"), guarded(collect(QLatin1Char('-'))));
    _gateway.route("GET", kEffectPath, guarded([self](const Request &request) {
        QJsonArray payload;
        // Empty parts are dropped, so a trailing comma is harmless. Ids with no record are left
        // out, and a repeated id is answered again.
        const QStringList ids = request.queryValue(QStringLiteral("rids")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &id : ids) {
            const QJsonObject record = self->effectOf(id);
            if (!record.isEmpty())
                payload.append(record);
        }
        return Reply::envelope(payload);
    }));
    _gateway.route("GET", QStringLiteral("/img/*"), guarded([](const Request &request) {
        // The colour comes from the low 24 bits of the path's hash, so different keys usually get
        // different colours.
        const quint32 rgb = qHash(request.path) & 0xffffff;
        // Charts are drawn 320 x 160 because a page shows them at that size; other keys get the 4
        // x 3 default.
        if (request.path.startsWith(QStringLiteral("/img/chart-")))
            return Reply{200, "image/png", solidPng(rgb, 320, 160), {}, 0};
        return Reply{200, "image/png", solidPng(rgb), {}, 0};
    }));
}

} // namespace gateway
