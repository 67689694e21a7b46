/*
 * Builds the eight made-up posts the gateway returns for one stock and one non-news source type.
 * posts fills each post from the stock, from the medium's label found in kMedia and from a fixed
 * table of release times placed around the given clock. mediaNameOf chooses the media name by post
 * index. isPostSourceType tells callers which source types have posts of this kind at all.
 */
#include "tools/gateway/AbnormalPosts.h"

#include "tools/gateway/MadeUpNames.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/Security.h"

#include <QJsonObject>
#include <QTimeZone>

#include <array>

namespace gateway::abnormal {
namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Pairs a source type number with the label used in authors and titles.
struct Medium {
    int sourceType;
    const char16_t *label;
};
constexpr std::array<Medium, 5> kMedia{{{4, u"微博"}, {11, u"微信"}, {3, u"博客"}, {1, u"BBS"}, {2, u"股吧"}}};

QString mediaNameOf(int sourceType, int index)
{
    // The sixth post (index 5) gets an empty media name.
    if (index == 5)
        return QString();
    if (sourceType == 4) {
        // The two microblog names whose icons the app shows, then made-up media.
        static const QStringList names{QStringLiteral("腾讯微博"), QStringLiteral("新浪微博"),
                                       MadeUpNames::newspaper(2), MadeUpNames::forum(0)};
        // Indexes wrap, so with four names the post at index 4 gets the first name again.
        return names.at(index % names.size());
    }
    static const QStringList names{QStringLiteral("证券之星"), QStringLiteral("股市观察"), QStringLiteral("财经日报")};
    return names.at(index % names.size());
}

} // namespace

bool isPostSourceType(int sourceType)
{
    for (const Medium &medium : kMedia) {
        if (medium.sourceType == sourceType)
            return true;
    }
    return false;
}

QJsonArray posts(const Gateway &gateway, const Security &s, int sourceType, const QDateTime &now)
{
    QString label;
    // An unknown source type leaves the label empty; the last matching entry would win.
    for (const Medium &medium : kMedia) {
        if (medium.sourceType == sourceType)
            label = QString::fromUtf16(medium.label);
    }
    // Drops the two-character market prefix, keeping the digits shown in titles and summaries.
    const QString digits = s.code.mid(2);
    const QDateTime midnight(now.date(), QTime(0, 0), now.timeZone());
    // Clamped to midnight so a post never falls on the day before. At 01:00, 150 minutes ago
    // becomes 00:00 and 30 minutes ago is 00:30.
    const auto today = [&](int minutesAgo) { return std::max(midnight, now.addSecs(-60 * minutesAgo)); };
    // Two days back at 10:30, the base that the older posts are offset from.
    const QDateTime earlier(now.date().addDays(-2), QTime(10, 30), now.timeZone());
    // Index order is the reply order; the times make the newest-first order 1, 0, 2, 3 and 4
    // (equal), 6, 5, 7.
    const std::array<QString, kPostCount> times{
        today(150).toString(kTimeFormat),
        today(30).toString(kTimeFormat),
        earlier.addSecs(3600).toString(kTimeFormat),
        earlier.toString(kTimeFormat),
        earlier.toString(kTimeFormat),
        earlier.addDays(-3).toString(kTimeFormat),
        earlier.addDays(-1).toString(kTimeFormat),
        QStringLiteral("昨天"),
    };
    QJsonArray payload;
    for (int i = 0; i < kPostCount; ++i) {
        QString url = gateway.baseUrl() + QStringLiteral("/m/page?post=%1-%2-%3").arg(s.code).arg(sourceType).arg(i);
        // The host is swapped only when the base URL is written with 127.0.0.1.
        if (i == 2)
            url.replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
        payload.append(QJsonObject{
            {QStringLiteral("author"), QStringLiteral("%1作者%2").arg(label).arg(i + 1)},
            {QStringLiteral("title"), QStringLiteral("%1(%2)%3帖子%4").arg(s.name, digits, label).arg(i + 1)},
            {QStringLiteral("summary"), QStringLiteral("今日%1(%2)放量异动，主力资金%3，%1后市如何？")
                                            .arg(s.name, digits, i % 2 == 0 ? QStringLiteral("流入") : QStringLiteral("流出"))},
            {QStringLiteral("mediaName"), mediaNameOf(sourceType, i)},
            {QStringLiteral("url"), url},
            {QStringLiteral("releaseDate"), times.at(std::size_t(i))},
            {QStringLiteral("sourceType"), QString::number(sourceType)},
            {QStringLiteral("code"), s.code},
        });
    }
    return payload;
}

} // namespace gateway::abnormal
