#pragma once

#include "Classes/Core/Models/InfluenceRecord.h"
#include "Classes/Core/Models/InfluenceSourceCountRecord.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace stockdetail {

// The requests of the abnormal-move monitor. It lives with the stock screen, which
// embeds the monitor and asks it for the news tab's posts; it needs the core only.
// Holds no state that the monitor reads.
class EventMonitorRequests : public QObject {
    Q_OBJECT
public:
    // Source types of the posts.
    static constexpr int kSourceNews = 0;  // 资讯
    static constexpr int kSeriesDays = 30;

    // The Beijing midnight of a row's market day in milliseconds since 1970 as "%lld" text
    // to the row [time, big-order inflow, big-order outflow].
    using CapitalMap = QHash<QString, QJsonArray>;

    explicit EventMonitorRequests(QObject *parent = nullptr);

    // The record id of a stock on the influence API: the prefixed code and ".stk".
    [[nodiscard]] static QString ridOfCode(const QString &eCode);

    // GET "stocks/<code>/abnormal" on the maker's main API with "sourceType" as
    // decimal text. One value, the reply object, whose "payload" (when present) is
    // the list of posts, or one error.
    [[nodiscard]] reactive::Signal<QJsonObject> getAbnormalDptWithEcode(const QString &eCode, int sourceType) const;
    // GET "effects" (rid, count 30) on the influence API: the series of "payload", none
    // when the reply has no "payload". Started at once, replayed to late subscribers.
    // Any record id: a stock's ".stk" id or a headline's id.
    [[nodiscard]] static reactive::Signal<std::optional<QList<core::models::InfluenceRecord>>> getAllPowerByIcode(const QString &rid);
    // GET "effects/<rid>/sourceTypeCount" on the influence API, the id as one escaped
    // path segment: the counts with their shares, none when the reply has no "payload".
    [[nodiscard]] static reactive::Signal<std::optional<QList<core::models::InfluenceSourceCountRecord>>>
    getPowerGroupStatsByIcode(const QString &rid);

    // Market-data requests 44, 45 and 46; each cancels its id first and asks for no
    // pushes. This model owns them (the market-data client records it).
    void getStockCapitalWithCode(const QString &eCode);
    void getTodayCapitalFlowWithCode(const QString &eCode);
    void getJunJiaWithCode(const QString &eCode);
    void cancelAllSubscribes();

    // The replies for `eCode` only: rows of another code are dropped.
    // Request 44's replies as the capital map (none when the table's nesting is broken).
    [[nodiscard]] reactive::Signal<std::optional<CapitalMap>> getStockCapitalSignal(const QString &eCode) const;
    // Request 45's replies as their rows (none when the table's nesting is broken).
    [[nodiscard]] reactive::Signal<std::optional<QJsonArray>> getTodayCapitalFlowSignal(const QString &eCode) const;
    // Request 46's replies as they come.
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> getJunJiaSignal(const QString &eCode) const;

    // The rows of a capital table ("data"[0][0]["data"][0][1]["data"]); none when a step
    // before the rows is missing or empty.
    [[nodiscard]] static std::optional<QJsonArray> rowsOfTable(const QJsonValue &jsonTbl);
    // The rows keyed by their market day's Beijing midnight (milliseconds) as text; a row
    // timed at that midnight keeps its own time as key. Null cells read 0.
    [[nodiscard]] static CapitalMap capitalMapOfRows(const QJsonArray &rows);
    // Whether a table of request 44 or 45 may reach the screen of `eCode`: it holds no
    // rows, or its rows are that code's.
    [[nodiscard]] static bool isTableFor(const QJsonValue &jsonTbl, const QString &eCode);

    [[nodiscard]] CapitalMap &mapCapitalData() { return _mapCapitalData; }

private:
    CapitalMap _mapCapitalData;
};

} // namespace stockdetail
