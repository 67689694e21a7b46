// The one merge of pushed rows that every chart uses, and the bars read from rows.
#include "Classes/QuoteCharts/ChartSeries.h"

#include <gtest/gtest.h>

namespace {

using quotecharts::series::SeriesMerge;

// Builds a seven-cell bar row whose fifth cell is `close`, as barsOfRows reads it (row(120, 11)
// gives close 11 below). The other prices are offsets of `close`, so two rows of different closes
// differ in every price cell and a replaced row is easy to tell apart.
QJsonArray row(qint64 time, double close)
{
    return QJsonArray{time, close - 0.1, close + 0.2, close - 0.2, close, 1000, 1e4};
}

// Three rows at times 60, 120 and 180; the last time, 180, is what a pushed row is compared with
// to decide between replacing, appending and ignoring.
QList<QJsonArray> held()
{
    return {row(60, 10), row(120, 11), row(180, 12)};
}

// One merge: the held rows, the pushed rows, the result mergePushedRows must return and the rows
// it must leave; `name` becomes the case's test name through the lambda given to
// INSTANTIATE_TEST_SUITE_P.
struct MergeCase {
    const char *name;
    QList<QJsonArray> before;
    QList<QJsonArray> incoming;
    SeriesMerge result;
    QList<QJsonArray> after;
};

class ChartSeriesMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(ChartSeriesMergeTest, MergesAsTheRuleSays)
{
    const MergeCase &c = GetParam();
    // A copy, since GetParam() is const and mergePushedRows changes the rows it is given in place.
    QList<QJsonArray> rows = c.before;
    EXPECT_EQ(quotecharts::series::mergePushedRows(rows, c.incoming), c.result);
    EXPECT_EQ(rows, c.after);
}

// Defined above the case list, so within this file it is initialized before the cases copy it.
const QList<QJsonArray> kHeld = held();

// Traced by the cases: rows filled from empty take the whole reply; one row at the last held time
// (180) replaces it; a newer one (240) appends; an older time, an empty push, an empty row or a
// time that is null or text are ignored, as is a two-row reply even when its second row is newer.
// A time written as digits ("240") counts as a number, and a held last row without a time lets a
// timed row append.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChartSeriesMergeTest,
    ::testing::Values(
        MergeCase{"FirstReplyFills", {}, kHeld, SeriesMerge::Filled, kHeld},
        MergeCase{"EmptyReplyToEmptyRows", {}, {}, SeriesMerge::Ignored, {}},
        MergeCase{"SameTimeReplacesTheLast", kHeld, {row(180, 13)}, SeriesMerge::Replaced,
                  {row(60, 10), row(120, 11), row(180, 13)}},
        MergeCase{"NewerTimeAppends", kHeld, {row(240, 13)}, SeriesMerge::Appended,
                  {row(60, 10), row(120, 11), row(180, 12), row(240, 13)}},
        MergeCase{"OlderRowIsIgnored", kHeld, {row(120, 99)}, SeriesMerge::Ignored, kHeld},
        MergeCase{"RepeatedFullReplyIsIgnored", kHeld, {row(180, 1), row(240, 2)}, SeriesMerge::Ignored, kHeld},
        MergeCase{"EmptyPushIsIgnored", kHeld, {}, SeriesMerge::Ignored, kHeld},
        MergeCase{"RowWithoutTimeIsIgnored", kHeld, {QJsonArray{QJsonValue(), 1, 2}}, SeriesMerge::Ignored, kHeld},
        MergeCase{"RowOfTextIsIgnored", kHeld, {QJsonArray{"soon", 1, 2}}, SeriesMerge::Ignored, kHeld},
        MergeCase{"EmptyRowIsIgnored", kHeld, {QJsonArray{}}, SeriesMerge::Ignored, kHeld},
        MergeCase{"TimeAsDigitsCounts", kHeld, {QJsonArray{"240", 1, 2}}, SeriesMerge::Appended,
                  {row(60, 10), row(120, 11), row(180, 12), QJsonArray{"240", 1, 2}}},
        MergeCase{"HeldRowWithoutTimeTakesANewerRow", {QJsonArray{QJsonValue()}}, {row(60, 1)}, SeriesMerge::Appended,
                  {QJsonArray{QJsonValue()}, row(60, 1)}}),
    [](const ::testing::TestParamInfo<MergeCase> &info) { return std::string(info.param.name); });

// With SeriesPush::LastRow a single pushed row takes the last place whatever its time, even an
// empty row. Rows filled from empty take the whole reply, while a two-row push into held rows is
// ignored and leaves them as they were.
TEST(ChartSeriesLastRowPush, ReplacesTheLastRowWhateverItsTime)
{
    for (const QJsonArray &pushed : {row(180, 13), row(240, 13), row(60, 13), QJsonArray{}}) {
        QList<QJsonArray> rows = held();
        EXPECT_EQ(quotecharts::series::mergePushedRows(rows, {pushed}, quotecharts::series::SeriesPush::LastRow), SeriesMerge::Replaced);
        EXPECT_EQ(rows, (QList<QJsonArray>{row(60, 10), row(120, 11), pushed}));
    }
    QList<QJsonArray> rows;
    EXPECT_EQ(quotecharts::series::mergePushedRows(rows, held(), quotecharts::series::SeriesPush::LastRow), SeriesMerge::Filled);
    EXPECT_EQ(quotecharts::series::mergePushedRows(rows, {row(1, 1), row(2, 2)}, quotecharts::series::SeriesPush::LastRow),
              SeriesMerge::Ignored);
    EXPECT_EQ(rows, held());
}

// Object rows merge by their "ShiJian" value as array rows merge by their first cell: equal
// replaces, newer appends, older or missing is ignored.
TEST(ChartSeriesObjectRows, MergeByTheirShiJian)
{
    const auto day = [](qint64 time, double net) {
        return QJsonObject{{"ShiJian", time}, {"ZiJinJingE", net}};
    };
    QList<QJsonObject> rows{day(100, 1), day(200, 2)};
    EXPECT_EQ(quotecharts::series::mergePushedRows(rows, {day(200, 5)}), SeriesMerge::Replaced);
    EXPECT_EQ(rows.last(), day(200, 5));
    EXPECT_EQ(quotecharts::series::mergePushedRows(rows, {day(300, 6)}), SeriesMerge::Appended);
    EXPECT_EQ(quotecharts::series::mergePushedRows(rows, {QJsonObject{{"ZiJinJingE", 7}}}), SeriesMerge::Ignored);
    EXPECT_EQ(quotecharts::series::mergePushedRows(rows, {day(100, 8)}), SeriesMerge::Ignored);
    EXPECT_EQ(rows, (QList<QJsonObject>{day(100, 1), day(200, 5), day(300, 6)}));
}

// Cells are read in order; a numeric string such as "10.5" reads as its number, and null or
// missing cells read as 0, so an empty row gives a default PriceBar.
TEST(ChartSeriesBars, ReadEveryCellOnceAndMissingCellsAsZero)
{
    EXPECT_EQ(quotecharts::PriceBar::fromRow(QJsonArray{1700000000, 10.5, 11, 10, 10.8, 12345, 1.5e6}),
              (quotecharts::PriceBar{1700000000, 10.5, 11, 10, 10.8, 12345, 1.5e6}));
    EXPECT_EQ(quotecharts::PriceBar::fromRow(QJsonArray{60, "10.5", QJsonValue()}), (quotecharts::PriceBar{60, 10.5, 0, 0, 0, 0, 0}));
    EXPECT_EQ(quotecharts::PriceBar::fromRow(QJsonArray{}), quotecharts::PriceBar{});
    EXPECT_EQ(quotecharts::barsOfRows({row(60, 10), row(120, 11)}).at(1).close, 11);
}

} // namespace
