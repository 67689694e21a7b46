#pragma once

// The request ids ("qid=N") of the market-data gateway, each named once. A reply
// carries its request's id in "Qid"; QVNWebSocketManager delivers it by this id.
// Ids that no request uses (4, 13, 14, 26, negative ones, above MarketWHSC) have
// no name and reach the catch-all subject.
enum class QVNRequestId : int {
    Portifolio = 0,
    Hangqing = 1,
    ZhangFu = 2,
    DieFu = 3,
    Kbspirit = 5,
    FiveMinZhangFu = 6,
    FiveMinDieFu = 7,
    HangYeZhangFu = 8,
    GaiNianZhangFu = 9,
    HangYeSort = 10,
    AllZhangFu = 11,
    All5MinZhangFu = 12,
    AllBanKuai = 15,
    AllBanKuaiZhangFu = 16,
    AllSingleStockInfo = 17,
    YanBao = 18,
    News = 19,
    GongGao = 20,
    BlockComponent = 21,
    BlockStockDetail = 22,
    PortifolioNews = 23,
    PortifolioIndex = 24,
    PortifolioTheme = 25,
    QuoteMin = 27,
    QuoteTick = 28,
    FiveRange = 29,
    KlineFirst = 30, // candlesticks: 30 for the theme detail, 31 + period for the chart
    KlineLast = 39,
    MaValue = 40,
    FiveDaysMline = 41,
    HotestStocks = 42,
    CapitalData = 43,
    StockPowerCapital = 44,
    TodayCapitalFlow = 45,
    JunJia = 46,
    TechIndicatorFirst = 47,
    TechIndicatorLast = 50,
    Market = 51,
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

[[nodiscard]] constexpr int qidValue(QVNRequestId id)
{
    return static_cast<int>(id);
}
