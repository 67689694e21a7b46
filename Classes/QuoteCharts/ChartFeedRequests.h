#pragma once

#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/Core/RealTime/MarketRequestId.h"
#include "Classes/QuoteCharts/MarginDayRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace quotecharts {

// The request object of the quote charts: builds every chart request text, sends
// each after cancelling its request id (so a new request replaces the gateway's
// earlier subscription of that id), and hands out the market-data client's reply
// subjects, the minute and tick ones mapped to the security's table.
//
// It keeps no state; each chart owns one. The requests it sends are the chart's: the
// market-data client records the chart as the owner of each id it asks for, and a
// chart that stops or goes cancels only the ids it still owns
// (cancelOwnedSubscribes()). Main thread only.
class ChartFeedRequests {
public:
    static constexpr int kDailyPeriod = 6;

    // `owner` (the chart) owns the requests this model sends.
    explicit ChartFeedRequests(QObject *owner = nullptr)
        : _owner(owner)
    {
    }

    // The candlestick request id of a period: 31 + period.
    [[nodiscard]] static constexpr core::realtime::MarketRequestId klineRequestId(int kLineType)
    {
        return core::realtime::qidAfter(core::realtime::MarketRequestId::KlineChart, kLineType);
    }

    // Requests. `code` is the market-prefixed code, sent as given.
    void getQuoteMinWithCode(const QString &code, bool sub = true) const;
    void getQuoteTickWithCode(const QString &code) const;
    void getFiveRangeWithCode(const QString &code) const;
    void getKlineDataWithCode(const QString &code, int kLineType, int drKLineType, bool sub = true) const;
    void getMaValueWithCode(const QString &code, int kLineType, int drKLineType, bool sub = true) const;
    void getFiveDaysKLineWithCode(const QString &code) const;
    void getFiveDaysMLineWithCode(const QString &code, const QString &beginTime) const;
    // By code, or with `isIndex` by the index block's name.
    void getCapitalWithCode(const QString &codeOrName, bool isIndex, bool sub = true) const;
    void getTechIndicatorWithCode(const QString &code, int type, int kLineType, int drKLineType,
                                  bool sub = true) const;
    void getTimeMaValueWithCode(const QString &code, bool sub = true) const;

    // Reply signals. The minute and tick signals send the security's table
    // ("JsonTbl" → "data"[0][0]), or nothing (nullopt) when the reply has no rows.
    [[nodiscard]] reactive::Signal<std::optional<QJsonObject>> getQuoteMinSignal() const;
    [[nodiscard]] reactive::Signal<std::optional<QJsonObject>> getQuoteTickSignal() const;
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> getFiveRangeSignal() const;
    // Whole replies of ids 30 to 39; readers check "Qid".
    [[nodiscard]] reactive::Signal<QJsonObject> getKlineDataSignal() const;
    [[nodiscard]] reactive::Signal<QJsonObject> getFiveDaysKLineSignal() const;
    // "Data" → "RepDataZhiBiaoShuChu".
    [[nodiscard]] reactive::Signal<QJsonValue> getMaValueSignal() const;
    [[nodiscard]] reactive::Signal<QJsonValue> getTimeMaValueSignal() const;
    // "Data" → "JsonTbl".
    [[nodiscard]] reactive::Signal<QJsonValue> getFiveDaysMLineSignal() const;
    // "Data".
    [[nodiscard]] reactive::Signal<QJsonObject> getCapitalSignal() const;
    // Whole replies of ids 47 to 50.
    [[nodiscard]] reactive::Signal<QJsonObject> getTechIndicatorSignal() const;

    // The margin-trading history over the gateway's HTTP form: the day rows, oldest
    // first, or nullopt when the reply holds none. An HTTP failure is the signal's error.
    [[nodiscard]] reactive::Signal<std::optional<QList<MarginDayRecord>>> getRongZiRongQuanWithCode(const QString &code) const;
    // The reading of that reply, on its own.
    [[nodiscard]] static std::optional<QList<MarginDayRecord>> marginRows(const QJsonObject &reply);
    // The reading of the minute and tick replies ("JsonTbl"), on its own.
    [[nodiscard]] static std::optional<QJsonObject> securityTable(const QJsonValue &jsonTbl);

    // Lookups.
    [[nodiscard]] static QString getKlineTypeByType(int type);
    [[nodiscard]] static QString getDRKlineTypeByType(int type);
    [[nodiscard]] static QString getSubBySub(bool sub);
    [[nodiscard]] static QString getTechIndicatorNameByType(int type);
    [[nodiscard]] static int getQidByTechIndicatorType(int type);
    [[nodiscard]] static core::realtime::MarketRequestId techIndicatorRequestId(int type);
    [[nodiscard]] static QString getEncodeStringByString(const QString &text);

    // Cancels, whoever asked for the ids (before a chart asks again).
    void cancelWithQid(core::realtime::MarketRequestId id) const;
    // 27, 41, 28, 29, 31, 40, 43.
    void cancelAllSubscribes() const;
    // 27, 41, 28, 29, 31 + period, 40, 43.
    void cancelAllSubscribesWithKlineType(int kLineType) const;
    // Of 27, 41, 28, 29, 31 to 39, 40 and 43 (in this order), those the owner still
    // owns: a chart that stops or goes leaves the requests of a chart or screen that
    // asked after it (the theme detail screen sends 27 and 43 too). The indicator
    // requests ask for no pushes and are not cancelled.
    void cancelOwnedSubscribes() const;

private:
    void send(core::realtime::MarketRequestId id, const QString &text) const;

    QPointer<QObject> _owner;
};

} // namespace quotecharts
