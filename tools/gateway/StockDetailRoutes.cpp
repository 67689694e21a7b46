/*
 * Builds the replies of the three per-stock list routes: news, announcements and research reports.
 * installStockDetailRoutes registers one WebSocket handler per route, and each handler calls
 * listReply with its list kind. listReply looks up each code of "obj" in the gateway's market and
 * asks block for one object per known code. block makes up to kStockListPage items with the
 * matching item builder; item n (1 = newest) gets its stamp from stamp, texts chosen by pickText
 * from the security id and n, and an address built on the gateway's host by the public path
 * functions. Items depend only on the security, the trading day, the host and n, so asking again
 * gives the same lists.
 */
#include "tools/gateway/StockDetailRoutes.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/MarketData.h"

#include <QDateTime>
#include <QJsonArray>

namespace gateway {
namespace {

// The vendor's numbers for the kinds of reply ("Data" → "Id"); the app never reads them.
constexpr int kNewsKind = 30;
// Each kind's Id goes with its own output key, as listReply pairs them.
constexpr int kGongGaoKind = 31;
constexpr int kYanBaoKind = 32;
// Items are this far apart, the newest at the trading day's 08:00 Beijing wall time.
constexpr int kHoursApart = 17;
const QTime kNewestTime(8, 0);
const QString kStampFormat = QStringLiteral("yyyyMMddHHmmss");

// The text pools below are rotated per security by pickText, so neighbouring items differ and two
// stocks start at different places.
const QStringList kNewsSources = {QStringLiteral("澄川财经"), QStringLiteral("云岭日报"),
                                  QStringLiteral("青禾证券报")};
const QStringList kNewsTopics = {QStringLiteral("发布季度经营数据"), QStringLiteral("获机构调研"),
                                 QStringLiteral("签订重大合同"), QStringLiteral("股东增持计划实施"),
                                 QStringLiteral("新产品线投产")};
const QStringList kGongGaoTopics = {QStringLiteral("关于召开股东大会的通知"), QStringLiteral("年度报告摘要"),
                                    QStringLiteral("董事会决议公告"), QStringLiteral("关于股份回购进展的公告")};
const QStringList kInstitutions = {QStringLiteral("北辰证券"), QStringLiteral("远帆研究所"),
                                   QStringLiteral("瀚海资本")};
const QStringList kRatings = {QStringLiteral("买入"), QStringLiteral("增持"), QStringLiteral("中性")};
const QStringList kRatingChanges = {QStringLiteral("维持"), QStringLiteral("上调"), QStringLiteral("首次")};

// Chooses the item builder in block and the reply key and Id in listReply.
enum class StockListKind { News, GongGao, YanBao };

// Item n (1 = newest) of a list: its stamp, "yyyyMMddHHmmss" in Beijing wall time.
QString stamp(const QDate &day, int n)
{
    // Wall time 08:00 in the Beijing zone, stepped back 17 hours per item: n = 1 is 08:00 on the
    // day, and n = 3 is 34 hours earlier, 22:00 two calendar days before. n = 20 lies 323 hours
    // back, about thirteen and a half days.
    const QDateTime newest(day, kNewestTime, MarketData::beijing());
    return newest.addSecs(-qint64(n - 1) * kHoursApart * 3600).toString(kStampFormat);
}

QString pickText(const QStringList &texts, const Security &security, int n)
{
    // Index (id + n) modulo the pool size. For example, id 7 and n = 1 over the five news topics
    // give index 3, and n = 2 gives index 4. The pools are non-empty constants.
    return texts.at((security.id + n) % texts.size());
}

QJsonObject newsItem(const QString &host, const QDate &day, const Security &s, int n)
{
    // Title is name, topic and "(n)". The link joins the host with stockNewsPath, so it names the
    // document that the same n serves.
    return QJsonObject{
        {QStringLiteral("title"), QStringLiteral("%1%2（%3）").arg(s.name, pickText(kNewsTopics, s, n)).arg(n)},
        {QStringLiteral("date"), stamp(day, n)},
        {QStringLiteral("source"), pickText(kNewsSources, s, n)},
        {QStringLiteral("context"), QStringLiteral("http://") + host + stockNewsPath(s.code, n)},
    };
}

QJsonObject announcementItem(const QString &host, const QDate &day, const Security &s, int n)
{
    return QJsonObject{
        {QStringLiteral("title"), QStringLiteral("%1：%2（%3）").arg(s.name, pickText(kGongGaoTopics, s, n)).arg(n)},
        {QStringLiteral("date"), stamp(day, n)},
        {QStringLiteral("source"), QStringLiteral("交易所")},
        {QStringLiteral("context"), QStringLiteral("http://") + host + stockGongGaoPath(s.code, n)},
    };
}

QJsonObject reportItem(const QString &host, const QDate &day, const Security &s, int n)
{
    // The rating in the title and "pinJiLeiBie" both come from pickText(kRatings, s, n), so they
    // always agree.
    return QJsonObject{
        {QStringLiteral("yanBaoBiaoTi"), QStringLiteral("%1深度报告：%2（%3）")
                                             .arg(s.name, pickText(kRatings, s, n) + QStringLiteral("评级"))
                                             .arg(n)},
        {QStringLiteral("baoGaoRiQi"), stamp(day, n)},
        {QStringLiteral("yanJiuJiGou"), pickText(kInstitutions, s, n)},
        {QStringLiteral("pinJiLeiBie"), pickText(kRatings, s, n)},
        {QStringLiteral("pinJiBianDong"), pickText(kRatingChanges, s, n)},
        {QStringLiteral("yanBaoNeiRong"), QStringLiteral("http://") + host + stockYanBaoPath(s.code, n)},
    };
}

QJsonObject block(const QString &host, const QDate &day, const Security &s, StockListKind list)
{
    // Indexes hold news only. For an index's announcements or reports the block keeps "Obj" but
    // has no items and a TotalCount of 0.
    const bool held = list == StockListKind::News || !s.index;
    QJsonArray items;
    // `held` in the loop condition stops any item from being built for a list the security does
    // not hold.
    for (int n = 1; held && n <= kStockListPage; ++n) {
        switch (list) {
        case StockListKind::News:
            items.append(newsItem(host, day, s, n));
            break;
        case StockListKind::GongGao:
            items.append(announcementItem(host, day, s, n));
            break;
        case StockListKind::YanBao:
            items.append(reportItem(host, day, s, n));
            break;
        }
    }
    // TotalCount reports the full 57 while Data carries at most the first page of 20.
    return QJsonObject{{QStringLiteral("Obj"), s.code},
                       {QStringLiteral("TotalCount"), held ? kStockListTotal : 0},
                       {QStringLiteral("Data"), items}};
}

std::optional<QJsonObject> listReply(const Gateway &gateway, const WsRequest &request, StockListKind list)
{
    // A request with no codes gets no reply, except news with an "obj" key present, which answers
    // with an empty block list.
    const QStringList codes = request.listValue(QStringLiteral("obj"));
    // The watch list asks the news of an empty list too ("obj=&..."): no groups.
    if (codes.isEmpty() && !(list == StockListKind::News && request.query.hasQueryItem(QStringLiteral("obj"))))
        return std::nullopt;
    QJsonArray blocks;
    // Unknown codes are skipped, so there can be fewer blocks than codes, and blocks keep the
    // request's order.
    for (const QString &code : codes) {
        if (const Security *security = gateway.market().find(code))
            blocks.append(block(gateway.hostPort(), gateway.market().tradingDay(), *security, list));
    }
    switch (list) {
    case StockListKind::News:
        return QJsonObject{{QStringLiteral("Id"), kNewsKind}, {QStringLiteral("RepDataXinWenXinXiOutput"), blocks}};
    case StockListKind::GongGao:
        return QJsonObject{{QStringLiteral("Id"), kGongGaoKind},
                           {QStringLiteral("RepDataGongGaoXinXiOutput"), blocks}};
    case StockListKind::YanBao:
        return QJsonObject{{QStringLiteral("Id"), kYanBaoKind},
                           {QStringLiteral("RepDataGeGuTouZiYanBaoOutPut"), blocks}};
    }
    // Reached only if `list` holds a value outside the three enumerators.
    return std::nullopt;
}

} // namespace

QString stockNewsPath(const QString &code, int n)
{
    // Odd n gives a compressed text file and even n a web page. For example, "SH600000" with n = 1
    // gives "/txt/news/SH600000/1.gz", and with n = 2 it gives "/m/news/SH600000/2".
    return n % 2 == 1 ? QStringLiteral("/txt/news/%1/%2.gz").arg(code).arg(n)
                      : QStringLiteral("/m/news/%1/%2").arg(code).arg(n);
}

QString stockGongGaoPath(const QString &code, int n)
{
    return QStringLiteral("/doc/gonggao/%1/%2.pdf").arg(code).arg(n);
}

QString stockYanBaoPath(const QString &code, int n)
{
    return QStringLiteral("/doc/yanbao/%1/%2.pdf").arg(code).arg(n);
}

void installStockDetailRoutes(Gateway &gateway)
{
    // The handlers keep this pointer, so they rely on the gateway outliving them.
    const Gateway *g = &gateway;
    gateway.wsRoute(QStringLiteral("/news/stock"),
                    [g](const WsRequest &request) { return listReply(*g, request, StockListKind::News); });
    gateway.wsRoute(QStringLiteral("/announcemt/stock"),
                    [g](const WsRequest &request) { return listReply(*g, request, StockListKind::GongGao); });
    gateway.wsRoute(QStringLiteral("/forecasts/ggtzyb"),
                    [g](const WsRequest &request) { return listReply(*g, request, StockListKind::YanBao); });
}

} // namespace gateway
