#pragma once

#include "Classes/Core/Models/InfluenceRecord.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace themes {

// The data holder of one theme detail screen: each screen makes its own and hands
// it to its chart, so two theme screens never see each other's data. It builds the
// screen's requests (the influence series, the driven events and the market-data
// requests 21, 22, 27, 30 and 43) and keeps three things the chart reads directly:
// the daily influence series, the theme index's daily rows by day and the theme's
// daily net capital flow by day (the chart hands that one to its indicator pane).
// Main thread only.
class ThemeDetailViewModel {
public:
    // A daily K-line row of the vendor: element 0 the day's time in seconds since 1970,
    // element 4 the close.
    using KlineRow = QJsonArray;

    static constexpr char kPowerDayCount[] = "50";

    ThemeDetailViewModel() = default;
    ThemeDetailViewModel(const ThemeDetailViewModel &) = delete;
    ThemeDetailViewModel &operator=(const ThemeDetailViewModel &) = delete;

    // The theme's daily influence points as the last influence reply listed them.
    [[nodiscard]] QList<core::models::InfluenceRecord> &powerDataSource() { return _powerDataSource; }
    void setPowerDataSource(const QList<core::models::InfluenceRecord> &list) { _powerDataSource = list; }
    // Day key ("%lld" of the milliseconds of the row's market day at 00:00 Beijing) → row.
    [[nodiscard]] QMap<QString, KlineRow> &mapKlineData() { return _mapKlineData; }
    void setMapKlineData(const QMap<QString, KlineRow> &map) { _mapKlineData = map; }
    // The current theme's daily net capital flow: market day "yyyy-MM-dd" → yuan (positive
    // for a net inflow). Empty until the theme screen fills it; a missing day reads 0.
    [[nodiscard]] QMap<QString, qint64> &mapCapitalData() { return _mapCapitalData; }
    void setMapCapitalData(const QMap<QString, qint64> &map) { _mapCapitalData = map; }

    // The map key of the market day that holds `seconds` (since 1970).
    [[nodiscard]] static QString dayKeyOfSeconds(qint64 seconds);
    // The map key of the market day `day`.
    [[nodiscard]] static QString dayKeyOfDate(const QDate &day);

    // A name or code as one value of a request's query: "%", "&", "#" and "+" are
    // escaped, everything else (Chinese, the block path's backslashes) stays as written.
    [[nodiscard]] static QString requestValue(const QString &text);

    // Empties the series, then GETs "effects" (rid, count 50) on the influence API. A
    // reply's "payload" becomes the series and the value; without one the value is empty.
    [[nodiscard]] reactive::Signal<QList<core::models::InfluenceRecord>> getThemePowerWithEcode(const QString &rid);
    // GETs the theme's driven events from the driven-event host: the reply's "payload"
    // list of headlines (empty without one), for the screen to map.
    [[nodiscard]] reactive::Signal<QJsonArray> getDrivenEventWithEcode(const QString &eCode) const;

    // The market-data requests below are sent for `owner` (the screen), which then owns
    // their ids: the block list screen and the quote charts send requests of ids 21, 22,
    // 27 and 43 too.
    //
    // Request 21: the member codes of the theme's block (not cancelled first).
    void getBlockComponentByName(const QString &name, QObject *owner = nullptr) const;
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> getBlockComponentSignal(QObject *owner) const;
    // Cancels request 22, then (for a non-empty list) asks six members' quotes, pushed.
    // mainType: 0 change, 2 latest price, 3 change percent, 5 the six best by change
    // percent; sortType 1 descending, 0 ascending.
    void getDetailInfoByCodes(const QStringList &codes, int mainType, int sortType, QObject *owner = nullptr);
    // Each reply to request 22 with only the quotes of the codes last asked: a list of
    // another block's members still on its way when the id changed owner is dropped.
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> getDetailInfoSignal(QObject *owner) const;
    // Cancels request 30 and asks the theme index's last 50 daily rows.
    void getKlineDataWithCode(const QString &eCode, QObject *owner = nullptr) const;
    // The "Data"."JsonTbl" of each reply to request 30 for the theme `eCode` (the quote
    // charts' ids 31-39 on the same channel are left alone); each one refills mapKlineData().
    [[nodiscard]] reactive::Signal<QJsonObject> getKlineDataSignal(QObject *owner, const QString &eCode);
    // Empties the capital map, cancels request 43 and asks the block's 50 days.
    void getCapitalWithName(const QString &name, QObject *owner = nullptr);
    // The day rows of each capital reply for the theme `eCode` (empty when it has none, the
    // map then left as it was); a reply with rows refills mapCapitalData().
    [[nodiscard]] reactive::Signal<QJsonArray> getCapitalSignal(QObject *owner, const QString &eCode);
    // Cancels request 27 and asks a code's minute data.
    void getQuoteMinWithCode(const QString &code, QObject *owner = nullptr) const;
    // The first minute table row of each reply (null when there is none).
    [[nodiscard]] reactive::Signal<QJsonValue> getQuoteMinSignal(QObject *owner) const;
    // Cancels 21, 27, 22, 30 and 43, in that order, whoever asked for them.
    void cancelAllSubscribes() const;
    // Cancels those of 21, 27, 22, 30 and 43 (in that order) that `owner` still owns:
    // a screen that goes leaves the requests of a screen that asked after it.
    void cancelOwnedSubscribes(const QObject *owner) const;

    // What getKlineDataSignal() does with one reply: takes its JsonTbl and refills the
    // K-line map from it.
    QJsonObject takeKlineReply(const QJsonObject &reply);
    // What getCapitalSignal() does with one "Data".
    QJsonArray takeCapitalData(const QJsonObject &data);

private:
    QList<core::models::InfluenceRecord> _powerDataSource;
    QMap<QString, KlineRow> _mapKlineData;
    QMap<QString, qint64> _mapCapitalData;
    // The codes request 22 last asked quotes of; shared with the signal's filter.
    std::shared_ptr<QStringList> _detailCodes = std::make_shared<QStringList>();
};

} // namespace themes
