/*
 * Installs two maker-API routes on the gateway. The feedback POST answers {"message":"ok"} without
 * reading the request. The saved-headlines GET first checks the login token. It then replays the
 * headline routes' collect log through savedIds() and looks each surviving id up in the same
 * HeadlineRoutes. The result is a bare JSON array, so the body is built by hand rather than
 * through Reply::json.
 */
#include "tools/gateway/MineRoutes.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/HeadlineRoutes.h"
#include "tools/gateway/HttpStatus.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace gateway {
namespace {

constexpr int kSeededCount = 3;

// The saved ids, the latest saving first.
QStringList savedIds(const QStringList &collectLog)
{
    // Each log entry is a one-character sign followed by an id; '+' saves and any other sign
    // removes. For example, "+a", "+b", "-a", "+a" gives [a], then [b, a], then [b], then [a, b].
    // Removing before prepending keeps every id at most once and moves a re-saved id to the front.
    QStringList ids;
    for (const QString &entry : collectLog) {
        const QString id = entry.mid(1);
        ids.removeAll(id);
        if (entry.startsWith(QLatin1Char('+')))
            ids.prepend(id);
    }
    return ids;
}

} // namespace

void installMineRoutes(Gateway &gateway)
{
    Gateway *g = &gateway;
    gateway.route("POST", QStringLiteral("/main/feedbacks"), [](const Request &) {
        return Reply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("ok")}});
    });
    gateway.route("GET", QStringLiteral("/main/api/users/getUserNewsInfo"), [g](const Request &request) {
        if (!g->isLoginToken(request.bearerToken()))
            return Reply::error(kUnauthorized, QStringLiteral("unauthorized"));
        const HeadlineRoutes &headlines = g->headlines();
        const QStringList log = headlines.collectLog();
        QJsonArray list;
        // The seeded list appears only when the log has no entries at all. A log whose saves were
        // all deleted yields an empty array instead.
        if (log.isEmpty()) {
            for (const QJsonArray &day : headlines.days()) {
                // Walks the days in order and keeps their first kSeededCount headlines, however
                // many days there are.
                for (const QJsonValue value : day) {
                    if (list.size() < kSeededCount)
                        list.append(value);
                }
            }
        } else {
            for (const QString &id : savedIds(log)) {
                const QJsonObject found = headlines.headline(id);
                // Saved ids that the headlines no longer resolve give an empty object and are
                // dropped.
                if (!found.isEmpty())
                    list.append(found);
            }
        }
        // The status and content type stay at the Reply defaults, 200 and "application/json".
        Reply reply;
        reply.body = QJsonDocument(list).toJson(QJsonDocument::Compact);
        return reply;
    });
}

} // namespace gateway
