#include "tools/gateway/MonitorRoutes.h"

#include "tools/gateway/AbnormalPosts.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/HttpStatus.h"
#include "tools/gateway/MadeUpNames.h"
#include "tools/gateway/MarketData.h"

#include <QJsonArray>

namespace gateway {
namespace {

const QString kPrefix = QStringLiteral("/main/stocks/");
const QString kSuffix = QStringLiteral("/abnormal");

// Two posts a day apart from the vendor's news, so that a merged list interleaves: two
// days before the market day at 12:00 and four days before at 08:00 (Beijing time).
QJsonArray newsPosts(const Gateway &gateway, const Security &s)
{
    struct Post { int daysBefore; QTime time; const char16_t *title; QString source; };
    const Post list[] = {
        {2, QTime(12, 0), u"%1盘中异动：成交额放大", MadeUpNames::newspaper(0)},
        {4, QTime(8, 0), u"%1获机构调研", MadeUpNames::newspaper(1)},
    };
    QJsonArray payload;
    int n = 0;
    for (const Post &post : list) {
        const QDateTime at(gateway.marketDay().addDays(-post.daysBefore), post.time, MarketData::beijing());
        payload.append(QJsonObject{
            {QStringLiteral("title"), QString::fromUtf16(post.title).arg(s.name)},
            {QStringLiteral("date"), at.toString(QStringLiteral("yyyyMMddHHmmss"))},
            {QStringLiteral("source"), post.source},
            {QStringLiteral("context"), gateway.baseUrl() + QStringLiteral("/m/page?post=%1-%2").arg(s.code).arg(++n)},
        });
    }
    return payload;
}

} // namespace

namespace monitor {

const QString &noPayloadCode()
{
    static const QString code = QStringLiteral("SZ000003");
    return code;
}

} // namespace monitor

void installMonitorRoutes(Gateway &gateway)
{
    Gateway *g = &gateway;
    gateway.route("GET", kPrefix + QLatin1Char('*'), [g](const Request &request) {
        if (!request.path.endsWith(kSuffix))
            return Reply::error(kNotFound, QStringLiteral("notFound"));
        const QString code = request.path.mid(kPrefix.size(), request.path.size() - kPrefix.size() - kSuffix.size());
        const Security *s = g->market().find(code);
        bool numeric = false;
        const int sourceType = request.queryValue(QStringLiteral("sourceType")).toInt(&numeric);
        const bool news = numeric && sourceType == 0;
        const bool media = numeric && abnormal::isPostSourceType(sourceType);
        if (!s || s->index || !(news || media) || code == monitor::noPayloadCode())
            return Reply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("ok")}});
        if (media)
            return Reply::envelope(abnormal::posts(*g, *s, sourceType, g->now().toTimeZone(MarketData::beijing())));
        return Reply::envelope(newsPosts(*g, *s));
    });
}

} // namespace gateway
