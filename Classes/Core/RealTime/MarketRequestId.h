#pragma once

namespace core::realtime {

// The request ids ("qid=N") of the market-data gateway, each named once. A reply
// carries its request's id in "Qid"; MarketDataStore delivers it by this id.
// Ids that no request uses (4, 13, 14, 26, negative ones, above MarketWHSC) have
// no name and reach the catch-all subject.
//
// Every id the app sends is one of these. Where two kinds of screen or chart send
// requests of one id, the second kind has a name of its own for the same number
// (HeadLineStocks is Portfolio, 0): the gateway keeps one standing request per id
// and delivers every reply to whoever listens on that id, so those owners hand the
// id over to each other (the last one to ask owns it; see RequestOwners).
enum class MarketRequestId : int {
    Portfolio = 0,       // the watch list's quotes
    HeadLineStocks = 0,   // the headline influence screen's related stocks
    Hangqing = 1,
    ZhangFu = 2,
    DieFu = 3,
    Kbspirit = 5,         // the stock search screen and the headline lookup table
    FiveMinZhangFu = 6,
    FiveMinDieFu = 7,
    HangYeZhangFu = 8,
    GaiNianZhangFu = 9,
    HangYeSort = 10,
    AllZhangFu = 11,
    All5MinZhangFu = 12,
    AllBanKuai = 15,
    AllBanKuaiZhangFu = 16,
    AllSingleStockInfo = 17, // the live quote of every stock screen and the index screen
    YanBao = 18,
    News = 19,
    GongGao = 20,
    BlockComponent = 21,     // the members of a block: block list and theme detail screens
    BlockStockDetail = 22,   // the quotes of those members, on the same two screens
    PortfolioNews = 23,
    PortfolioIndex = 24,    // the watch list's index quotes
    ThemeIndex = 24,         // the theme store's index quotes
    PortfolioTheme = 25,    // the theme page's quotes
    HeadLineThemes = 25,     // the headline influence screen's related themes
    QuoteMin = 27,           // the intraday chart's minutes
    ThemeQuoteMin = 27,      // the theme detail screen's minutes
    QuoteTick = 28,
    FiveRange = 29,
    KlineFirst = 30,         // the candlestick channel: 30 to 39
    ThemeKline = 30,         // the theme detail screen's daily rows
    KlineChart = 31,         // plus the period: the candlestick chart (31 is its 1-minute period)
    FiveDaysKline = 31,      // the five-day chart's daily bars
    KlineLast = 39,
    MaValue = 40,            // moving averages of the candlestick chart and of the intraday chart
    FiveDaysMline = 41,
    HottestStocks = 42,       // the quotes of the research tab's hot stocks (two screens)
    CapitalData = 43,        // the candlestick chart's capital pane
    ThemeCapital = 43,       // the theme detail screen's capital flow
    StockPowerCapital = 44,
    TodayCapitalFlow = 45,
    JunJia = 46,
    TechIndicatorFirst = 47, // MACD, KDJ, RSI, BOLL
    TechIndicatorLast = 50,
    Market = 51,             // 51 to 61: the market tab's pages (index quotes and their lists)
    MarketAH = 52,
    MarketHSI = 53,
    MarketCN = 54,
    MarketTECH = 55,
    MarketDJ = 56,
    MarketMAIN = 57,
    MarketQQ = 58,
    MarketDZSP = 59,
    MarketRMB = 60,
    MarketWHSC = 61,
};

[[nodiscard]] constexpr int qidValue(MarketRequestId id)
{
    return static_cast<int>(id);
}

// The id `offset` places after `first`: a candlestick period after KlineChart, an
// indicator after TechIndicatorFirst.
[[nodiscard]] constexpr MarketRequestId qidAfter(MarketRequestId first, int offset)
{
    return static_cast<MarketRequestId>(qidValue(first) + offset);
}

// Whether screens or charts of different kinds send requests of `id` by design (the
// names above that share one number, and ids one view model sends for several
// screens). Owners of one kind always hand an id over to each other; owners of two
// kinds only for these.
[[nodiscard]] constexpr bool isSharedRequestId(MarketRequestId id)
{
    switch (id) {
    case MarketRequestId::Portfolio:
    case MarketRequestId::Kbspirit:
    case MarketRequestId::AllSingleStockInfo:
    case MarketRequestId::BlockComponent:
    case MarketRequestId::BlockStockDetail:
    case MarketRequestId::PortfolioIndex:
    case MarketRequestId::PortfolioTheme:
    case MarketRequestId::QuoteMin:
    case MarketRequestId::KlineChart:
    case MarketRequestId::MaValue:
    case MarketRequestId::HottestStocks:
    case MarketRequestId::CapitalData:
        return true;
    default:
        return qidValue(id) >= qidValue(MarketRequestId::Market) && qidValue(id) <= qidValue(MarketRequestId::MarketWHSC);
    }
}

} // namespace core::realtime
