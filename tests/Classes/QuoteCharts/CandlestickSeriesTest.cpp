// The candlestick chart's rows on their own: bars, averages and capital merged from
// replies, what a malformed reply leaves, and the per-bar reads the chart draws from.
#include "Classes/QuoteCharts/CandlestickSeries.h"

#include "tests/Classes/QuoteCharts/CandlestickTestSupport.h"

#include <gtest/gtest.h>

namespace {

using quotecharts::CandlestickSeries;
using quotecharts::series::SeriesMerge;
using namespace qmtest;

QJsonValue averagesReply(const QList<QList<double>> &rows)
{
    // Keeps only the indicator output array, the shape mergeAverages takes.
    return indicatorData(rows).value(QStringLiteral("RepDataZhiBiaoShuChu"));
}

QJsonArray capitalPart(const QList<QJsonArray> &rows)
{
    // Digs the first entry out of the table's data array, the part mergeCapital takes.
    return tableData(rows)
        .value(QStringLiteral("JsonTbl"))
        .toObject()
        .value(QStringLiteral("data"))
        .toArray()
        .at(0)
        .toArray();
}

TEST(CandlestickSeriesTest, BarsMergeByTimeAndStayReadAsTheirRows)
{
    CandlestickSeries s;
    const QList<QJsonArray> first = risingCandles(3);
    const qint64 t2 = first.at(2).at(0).toInteger();
    const struct {
        const char *name;
        QList<QJsonArray> rows;
        SeriesMerge merge;
        int count;
        double lastClose;
    } steps[] = {
        {"first reply fills", first, SeriesMerge::Filled, 3, 10.02},
        {"same time replaces the last", {candle(t2, 1, 3, 1, 2.5)}, SeriesMerge::Replaced, 3, 2.5},
        {"newer time appends", {candle(t2 + 86400, 2, 4, 2, 3.5)}, SeriesMerge::Appended, 4, 3.5},
        {"an older row is ignored", {first.at(0)}, SeriesMerge::Ignored, 4, 3.5},
        {"several rows are ignored", risingCandles(2), SeriesMerge::Ignored, 4, 3.5},
        {"a row without a time is ignored", {QJsonArray{"x", 1, 1, 1, 9}}, SeriesMerge::Ignored, 4, 3.5},
    };
    // Each step builds on the series the steps before left. Merging several rows or an older time
    // once rows exist changes nothing, and neither does a non-numeric time.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(s.mergeBars(klinePart(step.rows)), step.merge);
        ASSERT_EQ(s.rows().size(), step.count);
        // The parsed bars must match the rows after every kind of merge, including those that
        // changed nothing.
        EXPECT_EQ(s.bars(), quotecharts::barsOfRows(s.rows())) << "every bar is its row, read once";
        EXPECT_DOUBLE_EQ(s.bars().constLast().close, step.lastClose);
    }
}

TEST(CandlestickSeriesTest, MalformedBarTablesLeaveTheRowsAlone)
{
    const struct {
        const char *name;
        QJsonArray part;
    } cases[] = {
        {"empty part", QJsonArray{}},
        {"no data", QJsonArray{QJsonObject{}}},
        {"a code without rows", QJsonArray{QJsonObject{{"data", QJsonArray{QJsonArray{"SH600000"}}}}}},
        {"rows not an array",
         QJsonArray{QJsonObject{{"data", QJsonArray{QJsonArray{"SH600000", QJsonObject{{"data", "x"}}}}}}}},
        {"no rows", klinePart({})},
    };
    // Each case runs on an empty series and on one already holding two rows, and neither may
    // change.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CandlestickSeries empty;
        EXPECT_EQ(empty.mergeBars(c.part), SeriesMerge::Ignored);
        EXPECT_TRUE(empty.rows().isEmpty());
        EXPECT_TRUE(empty.bars().isEmpty());

        CandlestickSeries held;
        held.mergeBars(klinePart(risingCandles(2)));
        EXPECT_EQ(held.mergeBars(c.part), SeriesMerge::Ignored);
        EXPECT_EQ(held.rows().size(), 2);
    }
}

TEST(CandlestickSeriesTest, AveragesFollowTheBarsAndMatchOnlyRowForRow)
{
    CandlestickSeries s;
    s.mergeAverages(averagesReply({{1, 1, 1, 1}}));
    // The first reply fills even with no bars, but one average row against zero bars does not
    // match.
    EXPECT_EQ(s.averages().size(), 1) << "the first reply fills even before the bars";
    EXPECT_FALSE(s.averagesMatchBars());

    s.mergeBars(klinePart(risingCandles(2)));
    s.mergeAverages(averagesReply({{2, 2, 2, 2}}));
    // A single row appends while there are fewer average rows than bars, and replaces the last
    // once the counts are equal.
    ASSERT_EQ(s.averages().size(), 2) << "fewer average rows than bars: appended";
    EXPECT_TRUE(s.averagesMatchBars());

    s.mergeAverages(averagesReply({{3, 4, 5, 6, 7, 8}}));
    ASSERT_EQ(s.averages().size(), 2) << "as many as the bars: the last replaced";
    EXPECT_EQ(s.averages().constLast(), (CandlestickSeries::Averages{3, 4, 5, 6})) << "only MA5 to MA30 are read";
    EXPECT_EQ(s.averageRows().constLast().value("JieGuo").toArray().size(), 6) << "the row itself is kept whole";

    s.mergeAverages(averagesReply({{9, 9, 9, 9}, {9, 9, 9, 9}}));
    // After the first fill, a reply of several rows is ignored.
    EXPECT_EQ(s.averages().constLast(), (CandlestickSeries::Averages{3, 4, 5, 6})) << "several rows change nothing";

    // A missing value, a string, an empty array and an empty indicator reply all leave the two
    // rows as they are.
    for (const QJsonValue &bad : {QJsonValue(), QJsonValue("x"), QJsonValue(QJsonArray{}), averagesReply({})}) {
        s.mergeAverages(bad);
        EXPECT_EQ(s.averages().size(), 2);
    }
    CandlestickSeries fresh;
    fresh.mergeAverages(averagesReply({{1.5}}));
    // Averages missing from a short row read 0.
    EXPECT_EQ(fresh.averages().constFirst(), (CandlestickSeries::Averages{1.5, 0, 0, 0})) << "missing averages read 0";
}

TEST(CandlestickSeriesTest, ClearingKeepsOrDropsTheCapitalRows)
{
    CandlestickSeries s;
    s.mergeBars(klinePart(risingCandles(2)));
    s.mergeAverages(averagesReply({{1, 1, 1, 1}, {2, 2, 2, 2}}));
    s.mergeCapital(capitalPart({QJsonArray{100, 5, 1}}));
    s.mergeCapital(capitalPart({QJsonArray{200, 7, 2}}));
    s.mergeCapital(capitalPart({QJsonArray{50, 9, 9}}));
    // Capital rows merge by time: times 100 and 200 are kept, and the older time 50 is ignored.
    ASSERT_EQ(s.capitalRows().size(), 2) << "capital rows merge by time";

    s.clearBarsAndAverages();
    EXPECT_TRUE(s.rows().isEmpty());
    EXPECT_TRUE(s.bars().isEmpty());
    EXPECT_TRUE(s.averageRows().isEmpty());
    EXPECT_TRUE(s.averages().isEmpty());
    // clearBarsAndAverages keeps the capital rows, while clear() empties everything.
    EXPECT_EQ(s.capitalRows().size(), 2);

    s.mergeAverages(averagesReply({{3, 3, 3, 3}, {4, 4, 4, 4}}));
    EXPECT_EQ(s.averages().size(), 2) << "after clearing, a reply fills again";
    s.clear();
    EXPECT_TRUE(s.capitalRows().isEmpty());
    EXPECT_TRUE(s.averages().isEmpty());
}

TEST(CandlestickSeriesTest, CursorRowsCarryTheReferencePriceAndNoGaps)
{
    CandlestickSeries s;
    EXPECT_TRUE(s.cursorRow(0).isEmpty());
    EXPECT_EQ(s.timeAt(0), "");
    // The middle row has only time, open and high, so its low, close and later cells are missing.
    s.mergeBars(klinePart({candle(1735747200, 10, 11, 9, 10.5), QJsonArray{1735833600, 10.4, 11.2},
                           candle(1735920000, 11, 12, 10, 11.5)}));
    const struct {
        int index;
        double reference;
    } cases[] = {{0, 10}, {1, 10.4}, {2, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        const QJsonArray row = s.cursorRow(c.index);
        ASSERT_EQ(row.size(), 8);
        // Missing cells come back as numbers, so the chart never reads a gap.
        for (int k = 0; k < 7; ++k)
            EXPECT_TRUE(row.at(k).isDouble()) << "cell " << k;
        // Row 2's reference is row 1's close, which is missing and so reads 0.
        EXPECT_DOUBLE_EQ(row.at(7).toDouble(), c.reference) << "own open for the first two, else the close before";
    }
    EXPECT_EQ(s.cursorRow(1).at(4).toDouble(), 0) << "a missing close reads 0";
    EXPECT_TRUE(s.cursorRow(-1).isEmpty());
    // Indexes outside the rows give an empty row rather than clamping.
    EXPECT_TRUE(s.cursorRow(3).isEmpty());

    // 2025-01-02 00:00 Beijing time is still 2025-01-01 in UTC.
    EXPECT_EQ(s.timeAt(0), "20250102");
    EXPECT_EQ(s.timeAt(2), "20250104");
    EXPECT_EQ(s.timeAt(-1), "");
    // timeAt gives an empty string for indexes outside the rows, as cursorRow does.
    EXPECT_EQ(s.timeAt(3), "");
}

} // namespace
