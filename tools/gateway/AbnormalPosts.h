#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QString>

namespace gateway {

class Gateway;
struct Security;

// The maker's abnormal-move posts of one stock from the media other than news (source
// types 4 微博, 11 微信, 3 博客, 1 BBS, 2 股吧): {author, title, summary, mediaName,
// url, releaseDate "yyyy-MM-dd HH:mm:ss" in Beijing time}. Of the eight posts two are
// from today (unless the Beijing day is younger than two hours), the fourth and fifth
// share one time, the sixth has an empty mediaName and the last an unreadable time;
// the reply order is not the time order. Microblog media name "腾讯" and "新浪". Each
// post's summary holds the stock's name and its code without the market. The third
// post's link is on "localhost", another host name of the gateway, as a site's page
// is; the others on the gateway's "/m/page".
namespace abnormal {

constexpr int kPostCount = 8;

// Whether a source type has posts of this kind (the media above).
[[nodiscard]] bool isPostSourceType(int sourceType);
// `beijingNow` is the gateway's clock in Beijing time, in which the times are written.
[[nodiscard]] QJsonArray posts(const Gateway &gateway, const Security &s, int sourceType,
                               const QDateTime &beijingNow);

} // namespace abnormal
} // namespace gateway
