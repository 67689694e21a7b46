/*
 * Serves abnormal-move posts under the "/main/stocks/" wildcard and resolves post ids back to
 * their text. For source type 0, the route builds one entry per kNewsPosts item. For the abnormal
 * post types, it hands the work to abnormal::posts with the current Beijing time.
 * monitor::postText parses the ids that appear in the "context" addresses, "<code>-<n>" or
 * "<code>-<sourceType>-<i>". It returns the same titles by indexing kNewsPosts, or by rebuilding
 * the abnormal posts. The order of kNewsPosts therefore ties the served addresses to the page
 * lookup.
 */
#include "tools/gateway/MonitorRoutes.h"

#include "tools/gateway/AbnormalPosts.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/HttpStatus.h"
#include "tools/gateway/MadeUpNames.h"
#include "tools/gateway/MarketData.h"

#include <QJsonArray>
#include <QStringList>

#include <iterator>

namespace gateway {
namespace {

const QString kPrefix = QStringLiteral("/main/stocks/");
const QString kSuffix = QStringLiteral("/abnormal");

// Two posts a day apart from the vendor's news, so that a merged list interleaves: two
// days before the market day at 12:00 and four days before at 08:00 (Beijing time).
struct NewsPost {
    // Subtracted from the gateway's market day to give the post's date.
    int daysBefore;
    QTime time;
    const char16_t *title;
    const char16_t *text;
    // Key handed to MadeUpNames::newspaper for the "source" field.
    int newspaper;
};
const NewsPost kNewsPosts[] = {
    {2, QTime(12, 0), u"%1盘中异动：成交额放大", u"%1今日盘中成交额较前五个交易日的均值明显放大，股价随之异动，市场资金的关注度上升。", 0},
    {4, QTime(8, 0), u"%1获机构调研", u"%1近日接待多家机构调研，就公司经营情况与行业前景同投资者进行了交流。", 1},
};

QJsonArray newsPosts(const Gateway &gateway, const Security &s)
{
    QJsonArray payload;
    int n = 0;
    for (const NewsPost &post : kNewsPosts) {
        // With daysBefore 2 and 12:00, the post is dated two days before the market day at 12:00
        // in the Beijing zone. It is formatted as yyyyMMddHHmmss.
        const QDateTime at(gateway.marketDay().addDays(-post.daysBefore), post.time, MarketData::beijing());
        payload.append(QJsonObject{
            {QStringLiteral("title"), QString::fromUtf16(post.title).arg(s.name)},
            {QStringLiteral("date"), at.toString(QStringLiteral("yyyyMMddHHmmss"))},
            {QStringLiteral("source"), MadeUpNames::newspaper(quint64(post.newspaper))},
            {QStringLiteral("context"), gateway.baseUrl() + QStringLiteral("/m/page?post=%1-%2").arg(s.code).arg(++n)},
        });
    }
    return payload;
}

} // namespace

namespace monitor {

const QString &noPayloadCode()
{
    // Built once on first call; every caller gets a reference to the same string.
    static const QString code = QStringLiteral("SZ000003");
    return code;
}

std::optional<PostText> postText(const Gateway &gateway, const QString &postId)
{
    const QStringList parts = postId.split(QLatin1Char('-'));
    // The first part must name a security the market knows.
    const Security *s = parts.isEmpty() ? nullptr : gateway.market().find(parts.first());
    // Index securities have no posts of either kind.
    if (!s || s->index)
        return std::nullopt;
    bool numeric = false;
    if (parts.size() == 2) {
        const int n = parts.at(1).toInt(&numeric);
        // n is accepted only from 1 to the number of kNewsPosts entries.
        if (!numeric || n < 1 || n > int(std::size(kNewsPosts)))
            return std::nullopt;
        const NewsPost &post = kNewsPosts[n - 1];
        return PostText{QString::fromUtf16(post.title).arg(s->name), QString::fromUtf16(post.text).arg(s->name)};
    }
    if (parts.size() != 3)
        return std::nullopt;
    // The middle part must be one of the abnormal post source types.
    const int sourceType = parts.at(1).toInt(&numeric);
    if (!numeric || !abnormal::isPostSourceType(sourceType))
        return std::nullopt;
    const int i = parts.at(2).toInt(&numeric);
    if (!numeric || i < 0 || i >= abnormal::kPostCount)
        return std::nullopt;
    // Rebuilds the list the route would serve at the current time and takes entry i. Its summary
    // stands in as the text.
    const QJsonObject post =
        abnormal::posts(gateway, *s, sourceType, gateway.now().toTimeZone(MarketData::beijing())).at(i).toObject();
    return PostText{post.value(QStringLiteral("title")).toString(), post.value(QStringLiteral("summary")).toString()};
}

} // namespace monitor

void installMonitorRoutes(Gateway &gateway)
{
    Gateway *g = &gateway;
    gateway.route("GET", kPrefix + QLatin1Char('*'), [g](const Request &request) {
        // The wildcard catches every path under the prefix, so only those ending in "/abnormal"
        // are served and the rest get 404.
        if (!request.path.endsWith(kSuffix))
            return Reply::error(kNotFound, QStringLiteral("notFound"));
        // For "/main/stocks/SZ000001/abnormal" (30 characters), this skips the 13-character prefix
        // and keeps 30 - 13 - 9 = 8 characters, "SZ000001".
        const QString code = request.path.mid(kPrefix.size(), request.path.size() - kPrefix.size() - kSuffix.size());
        const Security *s = g->market().find(code);
        bool numeric = false;
        const int sourceType = request.queryValue(QStringLiteral("sourceType")).toInt(&numeric);
        // A missing or non-numeric sourceType leaves numeric false, so neither news nor media
        // applies.
        const bool news = numeric && sourceType == 0;
        const bool media = numeric && abnormal::isPostSourceType(sourceType);
        // Every case without posts still answers 200 with a bare {"message":"ok"}.
        if (!s || s->index || !(news || media) || code == monitor::noPayloadCode())
            return Reply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("ok")}});
        if (media)
            return Reply::envelope(abnormal::posts(*g, *s, sourceType, g->now().toTimeZone(MarketData::beijing())));
        return Reply::envelope(newsPosts(*g, *s));
    });
}

} // namespace gateway
