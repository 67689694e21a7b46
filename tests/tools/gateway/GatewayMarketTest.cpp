/*
 * Tests MarketData on its own, plus Gateway's tick and stock-count switches, without the app
 * fixture. Markets are built from a seed and a fixed start time, moved on with advance(), and
 * compared through everyRecord. Equal lists therefore mean the same securities in the same order
 * with the same figures. The checks cover repeatability by seed, the shape of the universe, extra
 * stocks appended without disturbing the base ones, the stock-count bounds, price and volume rules
 * after long runs, and the gateway's own timer.
 */
#include "tests/support/TestHelpers.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/MarketData.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using gateway::MarketData;

// A Monday at the open in Beijing: the session has not begun.
const QDateTime kOpening(QDate(2025, 3, 3), QTime(9, 30), QTimeZone(8 * 3600));

// One full record per security in securities() order, so comparing two lists checks order as well.
QList<QJsonObject> everyRecord(const MarketData &market)
{
    QList<QJsonObject> records;
    for (const gateway::Security &security : market.securities())
        records.append(market.fullRecord(security));
    return records;
}

TEST(GatewayMarket, SameSeedGivesTheSameMarketTickForTick)
{
    constexpr int kTicks = 50;
    // Two markets from seed 7 must match after 50 ticks, while seed 8 must differ.
    MarketData one(7, kOpening);
    MarketData two(7, kOpening);
    MarketData other(8, kOpening);
    for (int i = 0; i < kTicks; ++i) {
        one.advance();
        two.advance();
        other.advance();
    }
    EXPECT_EQ(everyRecord(one), everyRecord(two));
    EXPECT_NE(everyRecord(one), everyRecord(other));
}

TEST(GatewayMarket, UniverseHoldsTheIndexesAndAboutTwoHundredNamedStocks)
{
    const MarketData market(1, kOpening);
    // Stock codes must follow one of these three shapes; indexes are exempt.
    static const QRegularExpression kStockCode("^(SH6\\d{5}|SZ00\\d{4}|SZ300\\d{3})$");
    static const QRegularExpression kChinese("^[\\x{4e00}-\\x{9fff}]{2,}");
    QSet<QString> codes;
    QSet<QString> names;
    int stocks = 0;
    for (const gateway::Security &security : market.securities()) {
        SCOPED_TRACE(security.code.toStdString());
        codes.insert(security.code);
        names.insert(security.name);
        EXPECT_TRUE(kChinese.match(security.name).hasMatch());
        if (security.index)
            continue;
        ++stocks;
        EXPECT_TRUE(kStockCode.match(security.code).hasMatch());
    }
    // There must be exactly 200 non-index securities. Set sizes equal to the total prove that
    // codes and names are unique.
    EXPECT_EQ(stocks, 200);
    EXPECT_EQ(codes.size(), market.securities().size());
    EXPECT_EQ(names.size(), market.securities().size());
    for (const QString index : {"SH000001", "SZ399001", "SZ399006", "SH000300"}) {
        ASSERT_NE(market.find(index), nullptr) << index.toStdString();
        EXPECT_TRUE(market.find(index)->index);
    }
    for (const QString code : {"SH600000", "SZ000001"}) {
        ASSERT_NE(market.find(code), nullptr) << code.toStdString();
        EXPECT_FALSE(market.find(code)->suspended);
    }
    // A code absent from the universe gives nullptr.
    EXPECT_EQ(market.find("SH600001"), nullptr);
}

// Extra stocks come after the usual securities and draw from their own streams: the
// usual ones are the same record for record, tick for tick, with or without them.
TEST(GatewayMarket, ExtraStocksLeaveTheUsualMarketAsItWas)
{
    constexpr int kTicks = 20;
    constexpr int kExtra = 300;
    MarketData usual(3, kOpening);
    MarketData larger(3, kOpening, kExtra);
    for (int i = 0; i < kTicks; ++i) {
        usual.advance();
        larger.advance();
    }
    const QList<QJsonObject> usualRecords = everyRecord(usual);
    const QList<QJsonObject> largerRecords = everyRecord(larger);
    ASSERT_EQ(largerRecords.size(), usualRecords.size() + kExtra);
    // The first records of the larger market equal the usual market's, in order.
    EXPECT_EQ(largerRecords.mid(0, usualRecords.size()), usualRecords);

    const QStringList codes = larger.stockCodes(MarketData::kBaseStocks + kExtra);
    ASSERT_EQ(codes.size(), MarketData::kBaseStocks + kExtra);
    EXPECT_EQ(codes.mid(0, MarketData::kBaseStocks), usual.stockCodes(MarketData::kBaseStocks));
    // 300 extras starting at SH603000 end at SH603000 + 299 = SH603299.
    EXPECT_EQ(codes.last(), QStringLiteral("SH603299"));
    QSet<QString> names;
    for (const gateway::Security &security : larger.securities())
        names.insert(security.name);
    EXPECT_EQ(names.size(), larger.securities().size());
    // The first extra stock is a stock under its own code.
    const gateway::Security *extra = larger.find(QStringLiteral("SH603000"));
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(extra->index);
}

TEST(GatewayMarket, StockCountSwitchOpensALargerMarketWithinItsBounds)
{
    gateway::Gateway gateway;
    gateway.setTickInterval(0);
    EXPECT_EQ(gateway.stockCount(), MarketData::kBaseStocks);
    gateway.setStockCount(500);
    EXPECT_EQ(gateway.stockCount(), 500);
    // stockCodes returns at most the current stock count, here 500 of the 1000 asked for.
    EXPECT_EQ(gateway.market().stockCodes(1000).size(), 500);
    // One over kMostStocks is held at kMostStocks, and 0 falls back to kBaseStocks.
    gateway.setStockCount(MarketData::kMostStocks + 1);
    EXPECT_EQ(gateway.market().stockCodes(5000).size(), MarketData::kMostStocks);
    gateway.setStockCount(0);
    EXPECT_EQ(gateway.market().stockCodes(5000).size(), MarketData::kBaseStocks);
}

TEST(GatewayMarket, PricesWalkInsideTheDailyLimitsAndFiguresAgree)
{
    // From the open, and on after a session made up whole (the evening after it).
    const QDateTime evening(QDate(2025, 3, 3), QTime(20, 0), QTimeZone(8 * 3600));
    // The test runs once from the open and once from an evening start, each run 2000 ticks with
    // seed 3.
    for (const QDateTime &opened : {kOpening, evening}) {
        SCOPED_TRACE(opened.toString(Qt::ISODate).toStdString());
        constexpr int kTicks = 2000;
        MarketData market(3, opened);
        bool sawSuspended = false;
        for (int i = 0; i < kTicks; ++i)
            market.advance();
        for (const gateway::Security &security : market.securities()) {
            SCOPED_TRACE(security.code.toStdString());
            const QJsonObject r = market.fullRecord(security);
            const double last = r["ZuiXinJia"].toDouble();
            const double close = r["ZuoShou"].toDouble();
            // ZhangDie and ZhangFu must agree with ZuiXinJia and ZuoShou within 0.006. For
            // example, 10.50 against 10.00 gives 0.50 and 5.0.
            EXPECT_NEAR(r["ZhangDie"].toDouble(), last - close, 0.006);
            EXPECT_NEAR(r["ZhangFu"].toDouble(), (last - close) / close * 100, 0.006);
            EXPECT_LE(r["ZuiDiJia"].toDouble(), last);
            EXPECT_GE(r["ZuiGaoJia"].toDouble(), last);
            // Indexes skip the daily-limit, volume and quote checks below.
            if (security.index)
                continue;
            EXPECT_LE(last, r["ZhangTing"].toDouble());
            EXPECT_GE(last, r["DieTing"].toDouble());
            // NeiPan plus WaiPan must equal ChengJiaoLiang exactly.
            EXPECT_EQ(r["NeiPan"].toDouble() + r["WaiPan"].toDouble(), r["ChengJiaoLiang"].toDouble());
            // A suspended stock keeps its previous close, trades nothing and has no
            // WeiTuoMaiRuJia1. Every other stock must have WeiTuoMaiRuJia1 below WeiTuoMaiChuJia1.
            if (security.suspended) {
                sawSuspended = true;
                EXPECT_EQ(r["ShiFouTingPai"].toInt(), 1);
                EXPECT_EQ(last, close);
                EXPECT_EQ(r["ChengJiaoLiang"].toDouble(), 0);
                EXPECT_FALSE(r.contains("WeiTuoMaiRuJia1"));
            } else {
                EXPECT_EQ(r["ShiFouTingPai"].toInt(), 0);
                EXPECT_LT(r["WeiTuoMaiRuJia1"].toDouble(), r["WeiTuoMaiChuJia1"].toDouble());
            }
        }
        // Each run must include at least one suspended stock.
        EXPECT_TRUE(sawSuspended);
    }
}

TEST(GatewayMarket, GatewayTicksByItselfUnlessStopped)
{
    gateway::Gateway gateway;
    EXPECT_EQ(gateway.tickInterval(), gateway::Gateway::kDefaultTickMs);
    // The interval starts at kDefaultTickMs. At 10 ms at least three ticks must pass on their own,
    // and 0 stops the timer.
    gateway.setTickInterval(10);
    EXPECT_TRUE(qmtest::waitFor([&] { return gateway.market().tickCount() >= 3; }));
    gateway.setTickInterval(0);
    EXPECT_EQ(gateway.tickInterval(), 0);
}

} // namespace
