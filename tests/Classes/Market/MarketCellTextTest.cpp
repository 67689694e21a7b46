// Texts, colours and frames of the market rows, the ranking rows and the index tile,
// read as values and from built cells.
#include "Classes/Market/FiveMinuteGainersCell.h"
#include "Classes/Market/GainersCell.h"
#include "Classes/Market/MarketCellText.h"
#include "Classes/Market/MarketIndexButton.h"
#include "Classes/Market/MarketLayout.h"
#include "Classes/Market/MarketQuoteCell.h"
#include "Classes/Market/SectorCell.h"
#include "Platform/Reactive/Disposable.h"
#include "Resources/Resources.h"
#include "tests/support/Taps.h"

#include <gtest/gtest.h>

namespace {

namespace text = market::cell_text;
namespace layout = market::layout;

core::realtime::StockQuoteRecord record(QJsonObject fields)
{
    // Builds a quote record from only the fields a case gives; absent fields take the record's
    // defaults, which the no-leader and blank-cell cases rely on.
    return *core::realtime::StockQuoteRecord::fromJson(fields);
}

TEST(MarketCellText, PriceDecimalsRateSignAndColour)
{
    // Types 3 and 4 give three and four decimals and every other type, here 0, 2 and 7, gives two;
    // sign and colour come from the unrounded rate, so -0.004 prints -0.00% in green while 0 gets
    // + and red.
    struct Case {
        const char *name;
        double price;
        int type;
        double rate;
        const char *priceText;
        const char *rateText;
        QColor colour;
    } const cases[] = {
        {"type 2", 12.5, 2, 1.234, "12.50", "+1.23%", text::kRed},
        {"type 3", 12.5, 3, 1.234, "12.500", "+1.23%", text::kRed},
        {"type 4", 12.5, 4, 1.234, "12.5000", "+1.23%", text::kRed},
        {"type 0", 12.5, 0, 1.234, "12.50", "+1.23%", text::kRed},
        {"type 7", 12.5, 7, 1.234, "12.50", "+1.23%", text::kRed},
        {"tiny fall", 3, 2, -0.004, "3.00", "-0.00%", text::kGreen},
        {"flat is red", 3, 2, 0, "3.00", "+0.00%", text::kRed},
        {"fall", 3, 2, -2.5, "3.00", "-2.50%", text::kGreen},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const text::MarketRowTexts row = text::marketRow(record({{"ZuiXinJia", c.price}}), c.type, c.rate);
        EXPECT_EQ(row.price, c.priceText);
        EXPECT_EQ(row.rate, c.rateText);
        EXPECT_EQ(row.colour, c.colour);
    }
}

TEST(MarketCellText, FiveMinuteRowsColourByTheFiveMinuteChange)
{
    qmres::init();
    market::MarketQuoteCell cell;
    cell.configure5MinsCellWithStockModel(
        record({{"ZhongWenJianCheng", "甲"}, {"ZuiXinJia", 9.1}, {"ZhangFu", 3.0}, {"FenZhongZhangFu5", -0.5}}));
    EXPECT_EQ(cell.nameLabel()->text(), "甲");
    EXPECT_EQ(cell.priceRateLabel()->text(), "-0.50%");
    EXPECT_EQ(cell.priceLabel()->textColor(), text::kGreen);
    // A reused row shows nothing of its earlier record.
    cell.configureCell(record({{"ZhongWenJianCheng", "乙"}, {"ZuiXinJia", 4}, {"ZhangFu", 0.0}}));
    EXPECT_EQ(cell.nameLabel()->text(), "乙");
    EXPECT_EQ(cell.priceLabel()->text(), "4.00");
    EXPECT_EQ(cell.priceRateLabel()->text(), "+0.00%");
    // A zero change counts as a rise here, so the reused row turns red.
    EXPECT_EQ(cell.priceRateLabel()->textColor(), text::kRed);
}

TEST(MarketCellText, SectorRowShowsItsLeadingStock)
{
    // The leader comes from the nested LingZhangGu object; its numbers may arrive as text ("2.5",
    // "3") and are parsed, the price is rounded to two decimals (8.456 gives 8.46), and a missing
    // leader gives an empty name, zeros and red.
    struct Case {
        const char *name;
        QJsonObject fields;
        text::SectorRowTexts expected;
    } const cases[] = {
        {"rising sector, falling leader",
         {{"ZhangFu", 1.5}, {"LingZhangGu", QJsonObject{{"ZhongWenJianCheng", "龙头"}, {"ZhangFu", -0.3}, {"ZuiXinJia", 8.456}}}},
         {"+1.50%", text::kRed, "龙头", "-0.30%", "8.46", text::kGreen}},
        {"leader as texts", {{"ZhangFu", -1.0}, {"LingZhangGu", QJsonObject{{"ZhongWenJianCheng", "乙"}, {"ZhangFu", "2.5"}, {"ZuiXinJia", "3"}}}},
         {"-1.00%", text::kGreen, "乙", "+2.50%", "3.00", text::kRed}},
        {"no leader", {{"ZhangFu", 0.0}}, {"+0.00%", text::kRed, "", "+0.00%", "0.00", text::kRed}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const text::SectorRowTexts row = text::sectorRow(record(c.fields));
        EXPECT_EQ(row.rate, c.expected.rate);
        EXPECT_EQ(row.rateColour, c.expected.rateColour);
        EXPECT_EQ(row.leadName, c.expected.leadName);
        EXPECT_EQ(row.leadRate, c.expected.leadRate);
        EXPECT_EQ(row.leadPrice, c.expected.leadPrice);
        EXPECT_EQ(row.leadColour, c.expected.leadColour);
    }
}

TEST(MarketCellText, IndexTileSignsAndColoursByTheChangeAlone)
{
    // Change and rate are joined by three spaces and each gets a + when the change is not
    // negative, so a zero change with a falling rate prints +-0.05%; the level takes two decimals
    // (3012.346 gives 3012.35).
    struct Case {
        const char *name;
        double level;
        double change;
        double rate;
        const char *index;
        const char *changeText;
        QColor colour;
    } const cases[] = {
        {"fall", 2990.1, -1.5, -0.05, "2990.10", "-1.50   -0.05%", text::kTileGreen},
        {"flat", 3000, 0, 0, "3000.00", "+0.00   +0.00%", text::kTileRed},
        {"rise", 3012.346, 12.3, 0.41, "3012.35", "+12.30   +0.41%", text::kTileRed},
        // The sign test reads the change only.
        {"flat change, falling percent", 10, 0, -0.05, "10.00", "+0.00   +-0.05%", text::kTileRed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const text::IndexTileTexts tile =
            text::indexTile(record({{"ZuiXinJia", c.level}, {"ZhangDie", c.change}, {"ZhangFu", c.rate}}));
        EXPECT_EQ(tile.index, c.index);
        EXPECT_EQ(tile.change, c.changeText);
        EXPECT_EQ(tile.colour, c.colour);
    }
}

TEST(MarketCellText, IndexNamesOfTheSixCodes)
{
    // Only the six index codes have names; any other code, a stock code or empty, gives an empty
    // string.
    const std::pair<const char *, const char *> names[] = {
        {"SH000001", "上证指数"}, {"SH000300", "沪深300"}, {"SZ399001", "深证指数"}, {"SZ399006", "创业板"},
        {"SH000016", "上证50"},   {"SH000905", "中证500"}, {"SH600000", ""},        {"", ""},
    };
    for (const auto &[code, name] : names)
        EXPECT_EQ(text::indexName(code), name) << code;
}

TEST(MarketCellText, RankingAndFiveMinuteRows)
{
    const QColor grey = text::kFlatGrey;
    // Ranking rows print the price with three decimals and no + on the rate, five-minute rows with
    // two; a flat row is grey, but its five-minute colour follows FenZhongZhangFu5 alone, so zero
    // is red and a suspended row's -0.1 is green. ShiFouTingPai 1 replaces the numbers with -- and
    // the rate with 停牌.
    struct Case {
        const char *name;
        QJsonObject fields;
        text::RankingRowTexts ranking;
        text::FiveMinuteRowTexts fiveMin;
    } const cases[] = {
        {"rise", {{"ZhongWenJianCheng", "甲"}, {"ZuiXinJia", 10.5}, {"ZhangDie", 0.2}, {"ZhangFu", 1.94}, {"FenZhongZhangFu5", 0.3}},
         {"甲", "10.500", "0.20", "1.94%", text::kRed}, {"甲", "10.50", "0.30", "1.94%", text::kRed, text::kRed}},
        {"fall", {{"ZhongWenJianCheng", "乙"}, {"ZuiXinJia", 8}, {"ZhangDie", -0.1}, {"ZhangFu", -1.234}, {"FenZhongZhangFu5", -0.2}},
         {"乙", "8.000", "-0.10", "-1.23%", text::kGreen}, {"乙", "8.00", "-0.20", "-1.23%", text::kGreen, text::kGreen}},
        {"flat: grey, five-minute zero red", {{"ZhongWenJianCheng", "丙"}, {"ZuiXinJia", 5}, {"ZhangDie", 0}, {"ZhangFu", 0}, {"FenZhongZhangFu5", 0}},
         {"丙", "5.000", "0.00", "0.00%", grey}, {"丙", "5.00", "0.00", "0.00%", grey, text::kRed}},
        {"suspended", {{"ZhongWenJianCheng", "丁"}, {"ZuiXinJia", 5}, {"ZhangDie", 0.5}, {"ShiFouTingPai", 1}, {"FenZhongZhangFu5", -0.1}},
         {"丁", "--", "--", "停牌", grey}, {"丁", "--", "--", "停牌", grey, text::kGreen}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const text::RankingRowTexts r = text::rankingRow(record(c.fields));
        EXPECT_EQ(r.name, c.ranking.name);
        EXPECT_EQ(r.price, c.ranking.price);
        EXPECT_EQ(r.change, c.ranking.change);
        EXPECT_EQ(r.rate, c.ranking.rate);
        EXPECT_EQ(r.colour, c.ranking.colour);
        const text::FiveMinuteRowTexts f = text::fiveMinRow(record(c.fields));
        EXPECT_EQ(f.price, c.fiveMin.price);
        EXPECT_EQ(f.fiveMin, c.fiveMin.fiveMin);
        EXPECT_EQ(f.rate, c.fiveMin.rate);
        EXPECT_EQ(f.colour, c.fiveMin.colour);
        EXPECT_EQ(f.fiveMinColour, c.fiveMin.fiveMinColour);
    }
}

// Every form of number the gateway may send is read and printed as a C printf of the
// number toDouble reads: plain decimals, text with spaces, "+", exponents, halves that
// round down in binary, tiny negatives and numbers past a plain decimal's length.
TEST(MarketCellText, RankingNumbersPrintAsPrintfDoes)
{
    const QJsonValue values[] = {2.675, 0.0005, -0.001, 123456.7895, 1e21, 10, QStringLiteral("2.675"),
                                 QStringLiteral(" 1.5"), QStringLiteral("+2"), QStringLiteral("1e2"),
                                 QStringLiteral("-"), QStringLiteral(".5"), QStringLiteral("abc"),
                                 QStringLiteral("-12.3456789012345678901234567890123")};
    for (const QJsonValue &value : values) {
        const double read = value.isString() ? value.toString().toDouble() : value.toDouble();
        SCOPED_TRACE(value.isString() ? value.toString().toStdString() : std::to_string(read));
        const text::RankingRowTexts ranking = text::rankingRow(record({{"ZuiXinJia", value}, {"ZhangDie", value}, {"ZhangFu", value}}));
        EXPECT_EQ(ranking.price, QString::asprintf("%0.3f", read));
        EXPECT_EQ(ranking.change, QString::asprintf("%0.2f", read));
        EXPECT_EQ(ranking.rate, QString::asprintf("%0.2f%%", read));
        const text::FiveMinuteRowTexts five = text::fiveMinRow(record({{"ZuiXinJia", value}, {"FenZhongZhangFu5", value}, {"ZhangFu", value}}));
        EXPECT_EQ(five.price, QString::asprintf("%0.2f", read));
        EXPECT_EQ(five.fiveMin, QString::asprintf("%0.2f", read));
        const text::MarketRowTexts market = text::marketRow(record({{"ZuiXinJia", value}}), 2, read);
        // The market row's rate passes through single precision: both the sign choice and the
        // printed value are taken from float(read).
        EXPECT_EQ(market.rate, QString::asprintf(float(read) < 0 ? "%0.2f%%" : "+%0.2f%%", double(float(read))));
    }
}

TEST(MarketCellText, BuiltCellsCopyTheirTexts)
{
    qmres::init();
    market::GainersCell more;
    // A suspended stock in the gainers list shows -- for price and change and 停牌 in flat grey.
    more.configureCell(QVariant::fromValue(record({{"ZhongWenJianCheng", "丁"}, {"ShiFouTingPai", 1}})));
    EXPECT_EQ(more.newestLabel()->text(), "--");
    EXPECT_EQ(more.priceChangeLabel()->text(), "--");
    EXPECT_EQ(more.priceRateLabel()->text(), "停牌");
    EXPECT_EQ(more.priceRateLabel()->textColor(), text::kFlatGrey);
    market::FiveMinuteGainersCell five;
    five.configureCell(record({{"ZhongWenJianCheng", "甲"}, {"ZuiXinJia", 10.5}, {"FenZhongZhangFu5", 0}, {"ZhangFu", 0}}));
    EXPECT_EQ(five.newestLabel()->text(), "10.50");
    // A zero five-minute change is red while the zero day change stays flat grey.
    EXPECT_EQ(five.fiveMineRateLabel()->textColor(), text::kRed);
    EXPECT_EQ(five.priceRateLabel()->textColor(), text::kFlatGrey);
    market::SectorCell sector;
    // Before any configure the leader name reads --; after a record without a leader it is empty,
    // with price 0.00.
    EXPECT_EQ(sector.leadNameLabel()->text(), "--");
    sector.configureCell(record({{"ZhongWenJianCheng", "银行"}, {"ZhangFu", 1}}));
    EXPECT_EQ(sector.nameLabel()->text(), "银行");
    EXPECT_EQ(sector.leadNameLabel()->text(), "");
    EXPECT_EQ(sector.leadPriceLabel()->text(), "0.00");
}

TEST(MarketIndexTile, StartsEmptyTakesNamesByCodeAndSendsOneValuePerTap)
{
    qmres::init();
    market::MarketIndexButton tile(QRectF(0, 0, 125, 100), nullptr);
    // A new tile shows placeholders, coloured red, before any data.
    EXPECT_EQ(tile.nameLabel()->text(), "");
    EXPECT_EQ(tile.indexLabel()->text(), "--");
    EXPECT_EQ(tile.changRateLabel()->text(), "-- --");
    EXPECT_EQ(tile.indexLabel()->textColor(), text::kRed);

    core::realtime::CodeQuoteRecord element;
    element.Obj = "SH000905";
    element.Data = record({{"ZuiXinJia", 6001.2}, {"ZhangDie", -1.5}, {"ZhangFu", -0.05}});
    tile.configureViewWithData(element);
    EXPECT_EQ(tile.nameLabel()->text(), "中证500");
    EXPECT_EQ(tile.changRateLabel()->text(), "-1.50   -0.05%");
    EXPECT_EQ(tile.indexLabel()->textColor(), text::kTileGreen);
    // A code outside the six index codes clears the name.
    element.Obj = "SZ000001";
    tile.configureViewWithData(element);
    EXPECT_EQ(tile.nameLabel()->text(), "");

    int taps = 0;
    reactive::CompositeDisposable bag;
    bag.add(tile.clickSignal().subscribe([&](const reactive::Unit &) { ++taps; }));
    tile.show();
    // (60, 50) lies inside the 125 × 100 frame, and a single tap is expected to emit exactly once.
    qmtest::tapAt(&tile, QPoint(60, 50));
    EXPECT_EQ(taps, 1);
}

TEST(MarketLayout, FramesAtTwoScreenSizes)
{
    // 375 × 667: the A-share page's rows are 45 high, the tiles 100.
    const QSizeF phone(375, 667);
    // The row height scales 45 by height / 667, so it is exactly 45 on a 667-high screen.
    EXPECT_FLOAT_EQ(layout::pageRowHeight(phone), 45.0);
    const layout::PageHeaderLayout header = layout::pageHeader(phone, 375);
    EXPECT_EQ(header.tiles.size(), 6);
    EXPECT_FLOAT_EQ(header.tiles[0].height(), 100.0);
    // The fifth tile starts the second row: x 125 is 375 / 3, and y 100.6 lies 0.6 below the first
    // row's 100.
    EXPECT_FLOAT_EQ(header.tiles[4].x(), 125.0);
    EXPECT_FLOAT_EQ(header.tiles[4].y(), 100.6);
    EXPECT_FLOAT_EQ(header.backing.height(), 240.6);
    // The IPO button sits at 2 × 100 + 1 = 201 and is 40 high.
    EXPECT_EQ(header.ipoButton, QRectF(0, 201, 375, 40));

    const layout::MarketRowLayout row = layout::marketRow(phone, QSizeF(375, 45), QSizeF());
    EXPECT_EQ(row.icon.x(), 5);
    EXPECT_FLOAT_EQ(row.name.x(), 10);
    EXPECT_FLOAT_EQ(row.name.y(), 15);
    // The rate spans 282 to 365, 10 from the right edge; the price ends 20 left of it, at 262.
    EXPECT_FLOAT_EQ(row.rate.right(), 365);
    EXPECT_FLOAT_EQ(row.rate.width(), 83);
    EXPECT_FLOAT_EQ(row.price.right(), 365 - 83 - 20);
    EXPECT_FLOAT_EQ(row.price.width(), 88.75);
    // The underline sits at y 44 of the 45-high row, inset 10 on each side.
    EXPECT_EQ(row.underLine, QRectF(10, 44, 355, 0.5));
    const layout::MarketRowLayout withIcon = layout::marketRow(phone, QSizeF(375, 45), QSizeF(16, 12));
    // A 16 × 12 icon is centred vertically ((45 − 12) / 2 = 16.5) at x 10, and the name moves to
    // 10 + 16 + 5 = 31.
    EXPECT_EQ(withIcon.icon, QRectF(10, 16.5, 16, 12));
    EXPECT_FLOAT_EQ(withIcon.name.x(), 31);

    const layout::SectorRowLayout sector = layout::sectorRow(phone, QSizeF(375, 45));
    EXPECT_FLOAT_EQ(sector.leadName.right(), 365);
    // 375 − (93.75 / 2 + 10) = 318.125.
    EXPECT_FLOAT_EQ(sector.leadRate.x(), 375 - (93.75 / 2 + 10));
    EXPECT_FLOAT_EQ(sector.leadPrice.right(), sector.leadRate.x() - 5);
    EXPECT_FLOAT_EQ(sector.price.right(), sector.leadName.x() - 20);

    const layout::IndexTileLayout tile = layout::indexTile(phone, QSizeF(125, 100));
    EXPECT_FLOAT_EQ(tile.name.y(), 20);
    EXPECT_FLOAT_EQ(tile.index.y(), 45);
    EXPECT_FLOAT_EQ(tile.change.y(), 73);
    EXPECT_FLOAT_EQ(tile.divider.right(), 124.8);
    EXPECT_FLOAT_EQ(tile.divider.bottom(), 85);

    const layout::RankingRowLayout ranking = layout::rankingRow(phone, QSizeF(375, 44));
    // 93.75 is a quarter of 375, and the price column starts at 10 + 93.75 = 103.75.
    EXPECT_EQ(ranking.price, QRectF(103.75, 0, 93.75, 44));
    EXPECT_FLOAT_EQ(ranking.rate.right(), 365);
    // The rate is half as high as the 44-high row.
    EXPECT_FLOAT_EQ(ranking.rate.height(), 22);

    // 414 × 736: every factor scales, in single precision.
    const QSizeF plus(414, 736);
    // On 414 × 736 every factor is computed in float, so the expectations are built in float too
    // and compared with float tolerance.
    EXPECT_FLOAT_EQ(layout::pageRowHeight(plus), float(736.0f * (45.0f / 667.0f)));
    const layout::PageHeaderLayout big = layout::pageHeader(plus, 414);
    const float t = 736.0f * (100.0f / 667.0f);
    EXPECT_FLOAT_EQ(big.tiles[5].x(), 2 * 414.0 / 3);
    EXPECT_FLOAT_EQ(big.tiles[5].height(), t);
    // The button keeps the 2 × tile + 1 rule, here with the scaled tile height t.
    EXPECT_FLOAT_EQ(big.ipoButton.y(), 2 * double(t) + 1);
    const layout::MarketRowLayout bigRow = layout::marketRow(plus, QSizeF(414, 49.66), QSizeF());
    EXPECT_FLOAT_EQ(bigRow.rate.width(), float(414.0f * (83.0f / 375.0f)));
    EXPECT_FLOAT_EQ(bigRow.name.y(), float(736.0f * (15.0f / 667.0f)));
    const layout::RankingRowLayout bigRanking = layout::rankingRow(plus, QSizeF(414, 44));
    // Ranking widths scale by width / 375: 83 × 414 / 375 ≈ 91.63, right edge 414 − 11.04.
    EXPECT_FLOAT_EQ(bigRanking.rate.width(), 83.0 / 375 * 414);
    EXPECT_FLOAT_EQ(bigRanking.rate.right(), 414 - 10.0 / 375 * 414);
}

} // namespace
