// The dispatch of MarketDataStore: which subject each request id reaches,
// and with which value.
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/RealTime/MarketRequestId.h"

#include <QJsonDocument>

#include <array>
#include <optional>

namespace core::realtime {

// Looks up a route for `qid` in a table that is built once. Each route sends its subject one of
// four things: the message, the whole parsed reply, its "Data" object, or one key inside "Data".
// For example, qid 27 sends Data.JsonTbl, qid 35 falls in 30..39 and sends the whole reply, and
// qid 4 has no route, so the message reaches _callBackSubject.
void MarketDataStore::deliver(int qid, const QJsonObject *reply, const QByteArray *bytes,
                                  const MarketReplyRecord &message)
{
    // Bundles the inputs of one delivery for a route. It holds a reference and two pointers it
    // does not own, so it lives only for this call and no route may keep it.
    struct Incoming {
        int qid;
        const QJsonObject *parsed;
        const QByteArray *bytes;
        const MarketReplyRecord &message;
        // Caches the parse of `bytes`. Routes that call data() or dataKey() go through reply()
        // each time, and without the cache every call would parse again; it is mutable because
        // reply() is const.
        mutable std::optional<QJsonObject> reparsed;
        [[nodiscard]] const QJsonObject &reply() const
        {
            // A caller-supplied parsed object wins, and `bytes` is parsed only when it is null.
            // With neither, or with bytes that are not a JSON object, reply() is an empty object.
            if (parsed)
                return *parsed;
            if (!reparsed)
                reparsed = bytes ? QJsonDocument::fromJson(*bytes).object() : QJsonObject();
            return *reparsed;
        }
        // A missing or non-object "Data" gives an empty object, so dataKey() then yields an
        // undefined value rather than failing.
        [[nodiscard]] QJsonObject data() const { return reply().value(QLatin1String("Data")).toObject(); }
        [[nodiscard]] QJsonValue dataKey(const char *key) const { return data().value(QLatin1String(key)); }
    };
    using Route = void (*)(MarketDataStore &, const Incoming &);
    using Id = MarketRequestId;
    // One slot per id from 0 through MarketWHSC: 62 slots, since MarketWHSC is 61.
    constexpr int kRoutes = qidValue(Id::MarketWHSC) + 1;

    // Hooks run first, synchronously, with the value the subject then sends.
    static const std::array<Route, kRoutes> routes = [] {
        std::array<Route, kRoutes> table{}; // empty: the catch-all
        // Fills `first` through `last` inclusive. A later call for the same id would replace the
        // earlier route, so each id is set once.
        const auto range = [&table](Id first, Id last, Route route) {
            for (int id = qidValue(first); id <= qidValue(last); ++id)
                table[size_t(id)] = route;
        };
        const auto one = [&range](Id id, Route route) { range(id, id, route); };
        using M = MarketDataStore;
        using In = Incoming;
        // Every route is a capture-less lambda, because only those convert to the plain function
        // pointer that Route is. A capture would not compile here.
        one(Id::Portfolio, [](M &m, const In &in) { m._callBackPortfolio.sendNext({in.qid, in.message}); });
        one(Id::Hangqing, [](M &m, const In &in) { m._callBackHangqing.sendNext({in.qid, in.message}); });
        one(Id::ZhangFu, [](M &m, const In &in) { m._callBackZhangFu.sendNext({in.qid, in.message}); });
        one(Id::DieFu, [](M &m, const In &in) { m._callBackDieFu.sendNext({in.qid, in.message}); });
        one(Id::Kbspirit, [](M &m, const In &in) { m._callBackKbspirit.sendNext({in.qid, in.message}); });
        one(Id::FiveMinZhangFu, [](M &m, const In &in) {
            m.sendWithHook(m._callBack5MinZhangFu, m._callBack5MinZhangFuBlock, in.qid, in.message);
        });
        one(Id::FiveMinDieFu, [](M &m, const In &in) { m._callBack5MinDieFu.sendNext({in.qid, in.message}); });
        one(Id::HangYeZhangFu, [](M &m, const In &in) {
            m.sendWithHook(m._callBackHangYeZhangFu, m._callBackHangyeZhangFuBlock, in.qid, in.message);
        });
        one(Id::GaiNianZhangFu, [](M &m, const In &in) {
            m.sendWithHook(m._callBackGaiNianZhangFu, m._callBackGaiNianZhangFuBlock, in.qid, in.message);
        });
        // Unlike most hooked routes, HangYeSort and AllBanKuai send the reply's "Data" object
        // instead of the mapped message.
        one(Id::HangYeSort, [](M &m, const In &in) {
            m.sendWithHook(m._callBackHangYeSort, m._callBackHangYeSortBlock, in.qid, in.data());
        });
        one(Id::AllZhangFu, [](M &m, const In &in) {
            m.sendWithHook(m._callBackAllZhangFu, m._callBackAllZhangFuBlock, in.qid, in.message);
        });
        one(Id::All5MinZhangFu, [](M &m, const In &in) {
            m.sendWithHook(m._callBackAll5MinZhangFu, m._callBackAll5MinZhangFuBlock, in.qid, in.message);
        });
        one(Id::AllBanKuai, [](M &m, const In &in) {
            m.sendWithHook(m._callBackAllBanKuai, m._callBackAllBanKuaiBlock, in.qid, in.data());
        });
        one(Id::AllBanKuaiZhangFu, [](M &m, const In &in) {
            m.sendWithHook(m._callBackAllBanKuaiZhangFu, m._callBackAllBanKuaiZhangFuBlock, in.qid, in.message);
        });
        one(Id::AllSingleStockInfo, [](M &m, const In &in) { m._callBackAllSingleStockInfo.sendNext({in.qid, in.message}); });
        one(Id::YanBao, [](M &m, const In &in) { m._callBackYanBao.sendNext({in.qid, in.message}); });
        one(Id::News, [](M &m, const In &in) { m._callBackNews.sendNext({in.qid, in.message}); });
        one(Id::GongGao, [](M &m, const In &in) { m._callBackGongGao.sendNext({in.qid, in.message}); });
        one(Id::BlockComponent, [](M &m, const In &in) { m._callBackBlockComponent.sendNext({in.qid, in.message}); });
        one(Id::BlockStockDetail, [](M &m, const In &in) { m._callBackBlockStockDetail.sendNext({in.qid, in.message}); });
        one(Id::PortfolioNews, [](M &m, const In &in) { m._callBackPortfolioNews.sendNext({in.qid, in.message}); });
        one(Id::PortfolioIndex, [](M &m, const In &in) { m._callBackPortfolioIndex.sendNext({in.qid, in.message}); });
        one(Id::PortfolioTheme, [](M &m, const In &in) { m._callBackPortfolioTheme.sendNext({in.qid, in.message}); });
        // The value is Data.JsonTbl as it stands in the JSON; it is undefined when the reply lacks
        // it.
        one(Id::QuoteMin, [](M &m, const In &in) { m._callBackQuoteMin.sendNext({in.qid, in.dataKey("JsonTbl")}); });
        one(Id::QuoteTick, [](M &m, const In &in) { m._callBackQuoteTick.sendNext({in.qid, in.dataKey("JsonTbl")}); });
        one(Id::FiveRange, [](M &m, const In &in) { m._callBackFiveRange.sendNext({in.qid, in.message}); });
        // All ten candlestick ids share one subject and send the whole parsed reply. Listeners
        // tell the periods apart by the qid sent with it, e.g. 31 plus the period for the chart.
        range(Id::KlineFirst, Id::KlineLast, [](M &m, const In &in) { m._callBackKlineData.sendNext({in.qid, in.reply()}); });
        one(Id::MaValue,
            [](M &m, const In &in) { m._callBackMaValue.sendNext({in.qid, in.dataKey("RepDataZhiBiaoShuChu")}); });
        one(Id::FiveDaysMline, [](M &m, const In &in) { m._callBack5DaysMlineData.sendNext({in.qid, in.dataKey("JsonTbl")}); });
        one(Id::HottestStocks, [](M &m, const In &in) { m._callBackHottestStocks.sendNext({in.qid, in.message}); });
        one(Id::CapitalData, [](M &m, const In &in) { m._callBackCapitalData.sendNext({in.qid, in.data()}); });
        one(Id::StockPowerCapital,
            [](M &m, const In &in) { m._callBackStockPowerCapital.sendNext({in.qid, in.dataKey("JsonTbl")}); });
        one(Id::TodayCapitalFlow,
            [](M &m, const In &in) { m._callBackTodayCapitalFlow.sendNext({in.qid, in.dataKey("JsonTbl")}); });
        one(Id::JunJia, [](M &m, const In &in) { m._callBackJunJia.sendNext({in.qid, in.message}); });
        // Ids 47 through 50 likewise share one subject, with the qid telling the indicators apart.
        range(Id::TechIndicatorFirst, Id::TechIndicatorLast,
              [](M &m, const In &in) { m._callBackTechIndicator.sendNext({in.qid, in.reply()}); });
        one(Id::Market, [](M &m, const In &in) { m._callBackMarket.sendNext({in.qid, in.message}); });
        one(Id::MarketAH, [](M &m, const In &in) { m._callBackMarketAH.sendNext({in.qid, in.message}); });
        one(Id::MarketHSI, [](M &m, const In &in) { m._callBackMarketHSI.sendNext({in.qid, in.message}); });
        one(Id::MarketCN, [](M &m, const In &in) { m._callBackMarketCN.sendNext({in.qid, in.message}); });
        one(Id::MarketTECH, [](M &m, const In &in) { m._callBackMarketTECH.sendNext({in.qid, in.message}); });
        one(Id::MarketDJ, [](M &m, const In &in) { m._callBackMarketDJ.sendNext({in.qid, in.message}); });
        one(Id::MarketMAIN, [](M &m, const In &in) { m._callBackMarketMAIN.sendNext({in.qid, in.message}); });
        one(Id::MarketQQ, [](M &m, const In &in) { m._callBackMarketQQ.sendNext({in.qid, in.message}); });
        one(Id::MarketDZSP, [](M &m, const In &in) { m._callBackMarketDZSP.sendNext({in.qid, in.message}); });
        one(Id::MarketRMB, [](M &m, const In &in) { m._callBackMarketRMB.sendNext({in.qid, in.message}); });
        one(Id::MarketWHSC, [](M &m, const In &in) { m._callBackMarketWHSC.sendNext({in.qid, in.message}); });
        return table;
    }();

    // The bounds check comes before indexing the std::array. A negative id or one above 61 gets no
    // route, just like an empty slot.
    const Route route = qid >= 0 && qid < kRoutes ? routes[size_t(qid)] : nullptr;
    // A fresh Incoming with an empty cache is built for each call, so no parse carries over from
    // one reply to the next.
    if (route)
        route(*this, Incoming{qid, reply, bytes, message, std::nullopt});
    else
        _callBackSubject.sendNext(message);
}

} // namespace core::realtime
