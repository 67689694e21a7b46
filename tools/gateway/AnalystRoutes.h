#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

namespace gateway {

class Gateway;

// The analyst API, made up from the seed and the gateway's own stocks, consistent
// across its calls: a hot stock's count and target range are those of its reports, an
// analyst's summary counts the stocks of its reports, every report id answers
// "reports/ID.000000". Replies are {"message": "ok", "payload": ...}.
//
//   GET /analyst/analysts?page=N[&monthsAgo=3|6]  ranking, kPageSize per page; with
//        monthsAgo only analysts whose latest report is that recent
//   GET /analyst/analysts?keyword=K               analysts whose name holds K
//   GET /analyst/hotStocks?page=N                 hot stocks by rank; past the end: []
//   GET /analyst/hotStocks//CODE/reports/V2[?monthsAgo=6]  one entry per analyst
//   GET /analyst/hotStocks//ID/reports            one entry per report (by the hot _id)
//   GET /analyst/hotStocks/CODE                   the hot stock's summary, or null
//   GET /analyst/analysts/ID, /analyst/analysts/ID/stocks
//   GET /analyst/reports/ID.000000                one report, or null
//   GET /img/analyst/ID.png                       a portrait (one analyst's is missing: 404)
//   GET /m/?type=explain-expert                   the research help page
class AnalystRoutes {
public:
    static constexpr int kPageSize = 10;
    static constexpr int kHotStockCount = 30;
    static constexpr qint64 kLargeReportId = 16777217;

    struct Report {
        qint64 id = 0;
        int analyst = 0;  // index into the analysts
        int hot = 0;      // index into the hot stocks
        QDateTime date;
        double low = 0;
        double high = 0;
        double maxRate = 0;
    };
    struct Analyst {
        QString id;
        QString name;
        QString institute;
        QString instituteShort;
        QString certificateNum;
        double winRate = 0;
        int rank = 0;
    };
    struct HotStock {
        QString id;
        QString code;  // market-prefixed
        QString name;
    };

    explicit AnalystRoutes(Gateway &gateway);

    [[nodiscard]] const QList<Analyst> &analystList() const { return _analysts; }
    [[nodiscard]] const QList<HotStock> &hotStocks() const { return _hot; }
    [[nodiscard]] const QList<Report> &reports() const { return _reports; }

    [[nodiscard]] QJsonArray analysts(int page, int monthsAgo) const;
    [[nodiscard]] QJsonArray hotStockPage(int page) const;
    [[nodiscard]] QJsonArray judgments(const QString &code, int monthsAgo) const;
    [[nodiscard]] QJsonArray hotReports(const QString &hotId) const;
    [[nodiscard]] QJsonValue hotStock(const QString &code) const;
    [[nodiscard]] QJsonValue analystSummary(const QString &id) const;
    [[nodiscard]] QJsonArray analystStocks(const QString &id) const;
    [[nodiscard]] QJsonValue report(qint64 id) const;

private:
    void install();
    [[nodiscard]] QJsonObject analystRecord(int index) const;
    [[nodiscard]] QList<const Report *> reportsOf(int analyst) const;
    [[nodiscard]] int hotIndexOfCode(const QString &sixDigits) const;
    [[nodiscard]] QString photoOf(int analyst) const;
    [[nodiscard]] static QString stamp(const QDateTime &date);

    Gateway &_gateway;
    QDateTime _now;
    QList<Analyst> _analysts;
    QList<HotStock> _hot;
    QList<Report> _reports;
};

} // namespace gateway
