#pragma once

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace gateway {

class Gateway;

// The headline feed and its influence values:
//   maker API      GET /main/infos/appTopInfos?days=7&page=N   {"payload":[7 days, each a list of
//                  headlines], "pageInfo":{"totalNum": all headlines of every day}}; day 0 is the
//                  market day, day d the trading day d trading days before it
//                  GET /main/infos/topInfos/<id>            {"payload": the headline}
//                  POST /main/api/users/news/add|delete      "nid" in the form; {"message":"ok"}
//   influence API  GET /influence/effects/topInfo?rids=a,b,  {"payload":[{"rid","effect"}]}; some
//                  ids have no record, some a value below 10^-10
//   image host     GET /img/<key>                            a small PNG
//   web host       GET /m/?type=explain-effect               an HTML page
// About 30 made-up days of 0 to 8 headlines each, naming the market's stocks and the
// searches' themes; some lack "imgKey", "summary", stocks or themes.
class HeadlineRoutes {
public:
    static constexpr int kDayCount = 30;
    static constexpr int kDaysPerPage = 7;

    explicit HeadlineRoutes(Gateway &gateway);

    // Every day, day 0 (the market day) first; each a list of headline objects.
    [[nodiscard]] const QList<QJsonArray> &days() const { return _days; }
    [[nodiscard]] int headlineCount() const;
    // The headline of that id (empty when unknown).
    [[nodiscard]] QJsonObject headline(const QString &id) const;
    // Puts the pictures of the bodies on the image host of the gateway at `baseUrl`
    // (HeadlineArticles::served); the gateway calls it once it listens.
    void addressPictures(const QString &baseUrl);
    // The influence record of an id, or an empty object when it has none.
    [[nodiscard]] QJsonObject effectOf(const QString &id) const;
    // The "nid"s posted so far: "+id" added, "-id" removed.
    [[nodiscard]] QStringList collectLog() const { return _collectLog; }

    // Switches. Requests whose path starts with the prefix answer 500 {"message":"serverError"}
    // (a null text: none). A bad day puts a non-list element first in every list page's
    // "payload". An effect override answers that id with that value.
    void setFailingPath(const QString &prefix) { _failingPath = prefix; }
    void setBadDay(bool bad) { _badDay = bad; }
    void setEffect(const QString &id, double effect) { _effects.insert(id, effect); }
    // A total other than the real one ("totalNum"), or -1 for the real one.
    void setTotalNum(int total) { _totalNum = total; }
    // Dates day d on the trading day d trading days before `marketDay`, from 09:00
    // Beijing time on, ten minutes apart (the gateway calls it when its clock is set).
    void dateFrom(const QDate &marketDay);

private:
    void build();
    void install();
    [[nodiscard]] QJsonObject listPage(int page) const;

    Gateway &_gateway;
    QList<QJsonArray> _days;
    QHash<QString, double> _effects;
    QStringList _collectLog;
    QString _failingPath;
    bool _badDay = false;
    int _totalNum = -1;
};

} // namespace gateway
