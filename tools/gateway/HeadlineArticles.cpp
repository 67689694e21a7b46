/*
 * Builds the text fields of made-up headline records and serves a WeChat page for any headline id.
 * body() writes a headline's HTML from its stock list. complete() calls it with no picture base
 * while records are first built, and served() rebuilds it later with an absolute picture address
 * once the gateway's base URL is known. install() registers one GET route whose page echoes the
 * requested id and the request's Cookie header, both HTML-escaped.
 */
#include "tools/gateway/HeadlineArticles.h"

#include "tools/gateway/Gateway.h"

namespace gateway {

namespace {

const QString kWeChatPagePrefix = QStringLiteral("/wx/top-infos/");
// Served by the image host's route, which answers every address under it.
const QString kPicturePath = QStringLiteral("/img/");

} // namespace

QString HeadlineArticles::body(const QString &id, const QJsonArray &stocks, const QString &pictureBase)
{
    if (stocks.isEmpty())
        return QStringLiteral("<p>头条正文 %1：今日市场平稳。</p>").arg(id);
    QString names;
    for (const QJsonValue &value : stocks) {
        const QJsonObject stock = value.toObject();
        const QString name = stock.value(QStringLiteral("name")).toString();
        // mid(2) drops the first two characters of "eCode", so the text and the picture name carry
        // only what follows them.
        const QString code = stock.value(QStringLiteral("eCode")).toString().mid(2);
        // Each stock adds one clause, so `names` holds every stock in list order.
        names += QStringLiteral("%1（%2）发布公告，").arg(name, code);
    }
    const QJsonObject first = stocks.first().toObject();
    const QString firstName = first.value(QStringLiteral("name")).toString();
    const QString firstCode = first.value(QStringLiteral("eCode")).toString().mid(2);
    const QString lastName = stocks.last().toObject().value(QStringLiteral("name")).toString();
    // QString::arg with six strings fills %1 to %6 in order: id, names, firstCode, firstName,
    // lastName, pictureBase. %6 sits before "chart-", so an empty pictureBase leaves a relative
    // src "chart-<code>.png". With one stock, %4 and %5 are the same name.
    return QStringLiteral("<p>头条正文 %1：%2市场关注。</p>"
                          "<p><img src=\"%6chart-%3.png\" alt=\"%4\"/></p>"
                          "<p>分析认为%4与%5的走势值得留意，代码%3。</p>")
        .arg(id, names, firstCode, firstName, lastName, pictureBase);
}

QJsonObject HeadlineArticles::served(QJsonObject headline, const QString &baseUrl)
{
    const QJsonArray stocks = headline.value(QStringLiteral("stocks")).toArray();
    // A headline without stocks keeps the body complete() gave it, which has no picture to
    // address.
    if (!stocks.isEmpty()) {
        const QString id = headline.value(QStringLiteral("_id")).toString();
        // The src becomes "<baseUrl>/img/chart-<code>.png", a path the gateway's image route
        // answers as a wide chart.
        headline.insert(QStringLiteral("content"), body(id, stocks, baseUrl + kPicturePath));
    }
    return headline;
}

void HeadlineArticles::complete(QJsonObject &headline, int index)
{
    const QString id = headline.value(QStringLiteral("_id")).toString();
    headline.insert(QStringLiteral("content"), body(id, headline.value(QStringLiteral("stocks")).toArray()));
    // Author numbers cycle from 1 to 7: index 0 gives 1, index 6 gives 7, index 13 gives 7 again.
    headline.insert(QStringLiteral("author"), QStringLiteral("记者%1").arg(index % 7 + 1));
    // Indexes 4, 10, 16, ... lose their small image key.
    if (index % 6 == 4)
        headline.remove(QStringLiteral("smallImgKey"));
    // The markup values are applied last, so they replace the author set two lines above.
    if (id == markupHeadlineId()) {
        headline.insert(QStringLiteral("title"), markupTitle());
        headline.insert(QStringLiteral("source"), markupSource());
        headline.insert(QStringLiteral("author"), markupAuthor());
    }
}

void HeadlineArticles::install(Gateway &gateway)
{
    gateway.route("GET", kWeChatPagePrefix + QLatin1Char('*'), [](const Request &request) {
        // The id and the cookie are escaped before they go into the page, so a "<" or "&" in them
        // shows as text, not markup.
        const QString id = request.path.mid(kWeChatPagePrefix.size()).toHtmlEscaped();
        const QString cookie = QString::fromUtf8(request.header("Cookie")).toHtmlEscaped();
        // %1 is used twice: once in the title and once in the newsId paragraph.
        const QString page = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                            "<body><p id=\"newsId\">%1</p><p id=\"cookie\">%2</p></body></html>")
                                 .arg(id, cookie);
        return Reply::html(page.toUtf8());
    });
}

} // namespace gateway
