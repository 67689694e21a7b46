#pragma once

#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace research {

// The one client through which the research screens reach their data: the analyst API
// (request type 2), the gateway's HTTP form (latest prices, code lookup) and the live hot
// quotes (request 42) on the market WebSocket. Holds no state: every call builds one
// request and returns the HTTP client's signal (one reply dictionary or one error), at
// most mapped. Instances behave alike; shared() is one made on first use.
class ResearchRequests {
public:
    // `owner` owns the live-quote request (42, HottestStocks) this model sends; the two
    // hot-stock screens send it alike, and the one that asked last owns it.
    explicit ResearchRequests(QObject *owner = nullptr)
        : _owner(owner)
    {
    }
    static ResearchRequests &shared();

    // "analysts" with "page" and, for a month that is not empty, "monthsAgo".
    [[nodiscard]] reactive::Signal<QJsonObject> getAnalyst2List(int page, const QString &month) const;
    // "analysts" with "page" only (the first-version ranking).
    [[nodiscard]] reactive::Signal<QJsonObject> getAnalystList(int page) const;
    [[nodiscard]] reactive::Signal<QJsonObject> getHotStocks(int page) const;
    // "hotStocks//CODE/reports/V2", with "?monthsAgo=6" for segment 0.
    [[nodiscard]] reactive::Signal<QJsonObject> getReadStocksV2(const QString &code, int segment) const;
    // "hotStocks//CODE/reports" (the first-version page passes the hot stock's _id).
    [[nodiscard]] reactive::Signal<QJsonObject> getReadStocks(const QString &code) const;
    // "hotStocks/CODE": the hot stock's summary ("payload" null for another stock).
    [[nodiscard]] reactive::Signal<QJsonObject> searchAnalystCode(const QString &code) const;
    // "analysts/ID": rank, total, winRate, win, lose.
    [[nodiscard]] reactive::Signal<QJsonObject> getAnalystSummary(const QString &analystId) const;
    // "analysts/ID/stocks".
    [[nodiscard]] reactive::Signal<QJsonObject> getAnalystStocks(const QString &analystId) const;
    // "reports/ID" with the id text as given ("1234.000000").
    [[nodiscard]] reactive::Signal<QJsonObject> getReport(const QString &reportId) const;
    // GET "words" on the analyst API: "payload" is the hot-search items.
    [[nodiscard]] reactive::Signal<QJsonObject> analystWords() const;
    // GET "analysts?keyword=K" on the analyst API; the keyword is one escaped query value.
    [[nodiscard]] reactive::Signal<QJsonObject> searchAnalystKeyword(const QString &keyword) const;

    // Each code with its market prefix, each followed by `separator` (the last too).
    [[nodiscard]] static QString connectStringBy(const QString &separator, const QStringList &datasource);
    // "SH" + code for a code starting with "6", else "SZ" + code.
    [[nodiscard]] static QString marketCode(const QString &sixDigits);

    // One-shot latest prices of six-digit codes over the gateway's HTTP form; an empty
    // list for a reply that does not map.
    [[nodiscard]] reactive::Signal<QList<core::realtime::StockQuoteRecord>> nowPrice(const QStringList &codes) const;
    // Cancels request 42, then asks for live quotes of the joined code text under it.
    void getRealStockInfoWithObjects(const QString &objects) const;
    // Every later reply of request 42.
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> getRealStockInfoSignal() const;
    void cancelAllSubscribers() const;

    // The gateway's code lookup over HTTP, "kbspirit?input=I&output=json&token=T"; the
    // input is one escaped query value. The address is logged without its token.
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> getStockF10SignalByInput(const QString &input) const;

    // The lookup address of `input` (with the token), and the same for the log.
    [[nodiscard]] static QString lookupAddress(const QString &input, const QString &token);
    // The latest-price address of the joined codes.
    [[nodiscard]] static QString nowPriceAddress(const QString &objects, const QString &token);
    // The request-42 text of the joined codes.
    [[nodiscard]] static QString realStockInfoRequest(const QString &objects);

private:
    QPointer<QObject> _owner;
};

} // namespace research
