/*
 * Installs the maker's HTTP routes. "users/me" checks the bearer token, then builds a profile from
 * the gateway seed and overwrites its alarm flag with the alert state. "/m/page" shows either a
 * post's title and text or the Cookie header it received, and "/m/" shows short explanation pages.
 * Every value taken from a request or a post is HTML-escaped before it goes into a page.
 */
#include "tools/gateway/MakerRoutes.h"

#include "tools/gateway/AlertRoutes.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/HttpStatus.h"
#include "tools/gateway/MonitorRoutes.h"
#include "tools/gateway/Rng.h"

namespace gateway {
namespace {

constexpr int kPhoneDigits = 8;
constexpr quint64 kProfileStream = 0x70726F66696C65ull;

} // namespace

QJsonObject makerUserProfile(quint32 seed)
{
    // The seed is mixed with a fixed stream value, so one seed always yields the same id and
    // phone, drawn apart from other uses of that seed.
    Rng rng(quint64(seed) ^ kProfileStream);
    const QString id = rng.hex(kUserIdDigits);
    QString phone = QStringLiteral("138");
    // Eight draws are appended after the fixed "138", id first and digits after, in that order.
    for (int i = 0; i < kPhoneDigits; ++i)
        phone += QChar(u'0' + rng.bounded(0, 10));
    // The timestamps are fixed. alarmDisabled starts false and is replaced by the route with the
    // alerts' current state.
    return QJsonObject{
        {QStringLiteral("_id"), id},
        {QStringLiteral("mobile"), phone},
        {QStringLiteral("createdAt"), QStringLiteral("2024-05-01T08:00:00.000Z")},
        {QStringLiteral("updatedAt"), QStringLiteral("2025-01-15T09:30:00.000Z")},
        {QStringLiteral("alarmDisabled"), false},
        {QStringLiteral("validAt"), QStringLiteral("2027-01-01T00:00:00.000Z")},
    };
}

namespace {

// A post's page: its title and its text.
Reply postPage(const Gateway &gateway, const QString &postId)
{
    const std::optional<monitor::PostText> post = monitor::postText(gateway, postId);
    // An id that names no post gets 404 with the "notFound" message.
    if (!post)
        return Reply::error(kNotFound, QStringLiteral("notFound"));
    // The title is escaped once and used twice, as the <title> and as the <h1>.
    const QString title = post->title.toHtmlEscaped();
    const QString page = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
        "<body><h1 id=\"title\">%1</h1><p id=\"text\">%2</p></body></html>\n").arg(title, post->text.toHtmlEscaped());
    return Reply::html(page.toUtf8());
}

Reply cookiePage(const Request &request)
{
    const QString cookie = QString::fromUtf8(request.header("Cookie")).toHtmlEscaped();
    const QString page = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>page</title></head>"
        "<body><p id=\"cookie\">%1</p></body></html>\n").arg(cookie);
    return Reply::html(page.toUtf8());
}

// The maker's explanation pages, "/m/?type=T": a heading naming T and one line of text.
Reply helpPage(const Request &request)
{
    // For an unknown or absent type, the heading shows the escaped type and the text stays "说明".
    // For "share", the escaped newsId is added to the text.
    const QString type = request.queryValue(QStringLiteral("type"));
    QString text = QStringLiteral("说明");
    if (type == QStringLiteral("explain-effect"))
        text = QStringLiteral("全网影响力是头条在网络上的传播程度。");
    else if (type == QStringLiteral("explain-expert"))
        text = QStringLiteral("研究员排名按预测准确率计算。");
    else if (type == QStringLiteral("share"))
        text = QStringLiteral("分享头条 %1").arg(request.queryValue(QStringLiteral("newsId")).toHtmlEscaped());
    // text is not escaped again here, because the only request value it can hold was already
    // escaped.
    const QString page = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                        "<body><h1 id=\"type\">%1</h1><p>%2</p></body></html>")
                             .arg(type.toHtmlEscaped(), text);
    return Reply::html(page.toUtf8());
}

} // namespace

void installMakerRoutes(Gateway &gateway)
{
    Gateway *g = &gateway;
    gateway.route("GET", QStringLiteral("/main/users/me"), [g](const Request &request) {
        // A token that is not a login token gets 401 before any profile is built.
        if (!g->isLoginToken(request.bearerToken()))
            return Reply::error(kUnauthorized, QStringLiteral("unauthorized"));
        QJsonObject profile = makerUserProfile(g->seed());
        profile.insert(QStringLiteral("alarmDisabled"), g->alerts().alarmDisabled());
        return Reply::envelope(profile);
    });
    gateway.route("GET", QStringLiteral("/m/page"), [g](const Request &request) {
        const QString postId = request.queryValue(QStringLiteral("post"));
        // An empty or absent "post" gives the cookie page rather than a 404.
        return postId.isEmpty() ? cookiePage(request) : postPage(*g, postId);
    });
    gateway.route("GET", QStringLiteral("/m/"), helpPage);
}

} // namespace gateway
