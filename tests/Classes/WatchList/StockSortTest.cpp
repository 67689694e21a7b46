// The watch-list page's on-device sort: the order function, the sort bar's state
// machine and the once-a-second throttle on a fake clock.
#include "Classes/WatchList/StockSort.h"
#include "Classes/WatchList/StockSortState.h"
#include "Platform/Foundation/TestHooks.h"

#include <gtest/gtest.h>

namespace {

using namespace watchlist::sorting;
using Tap = watchlist::StockSortState::TapResult;

// Only eCode is set; the sort finds each row's quote by that code.
core::models::WatchedStockRecord entry(const QString &code)
{
    core::models::WatchedStockRecord e;
    e.eCode = code;
    return e;
}

core::realtime::StockQuoteRecord quote(const QString &code, const QString &price, const QString &change, bool suspended = false)
{
    core::realtime::StockQuoteRecord q;
    q.setObj(code);
    q.setZuiXinJia(price);
    q.setZhangFu(change);
    q.setShiFouTingPai(suspended);
    return q;
}

// The codes come back in row order, which makes a sort result a simple list to compare.
QStringList codes(const QList<core::models::WatchedStockRecord> &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out.append(r.eCode);
    return out;
}

// A (rising), B (falling, dearest), C (suspended with the biggest change), D (no quote).
struct Fixture {
    // D has no entry in the quote map, so it shows how a missing quote is placed.
    QList<core::models::WatchedStockRecord> rows{entry("A"), entry("B"), entry("C"), entry("D")};
    StockQuoteMap quotes{{"A", quote("A", "10", "2.5")},
                    {"B", quote("B", "30", "-1.2")},
                    {"C", quote("C", "20", "9.9", true)}};
};

TEST(StockSortOrder, OrdersByColumnAndDirection)
{
    const Fixture f;
    struct Case {
        const char *name;
        int column;
        int direction;
        QStringList order;
    };
    // Price descending gives B at 30, C at 20, A at 10 and D at 0. By change, A at 2.5, D at 0 and
    // B at -1.2 come in order, and suspended C goes last in both directions despite its 9.9. With
    // no column chosen, the direction is ignored.
    const Case cases[] = {
        {"no column keeps the loaded order", NoColumn, Descending, {"A", "B", "C", "D"}},
        {"loaded order", Change, LoadedOrder, {"A", "B", "C", "D"}},
        {"price descending, suspended has no special place", Price, Descending, {"B", "C", "A", "D"}},
        {"price ascending, no quote counts zero", Price, Ascending, {"D", "A", "C", "B"}},
        {"change descending, suspended last", Change, Descending, {"A", "D", "B", "C"}},
        {"change ascending, suspended still last", Change, Ascending, {"B", "D", "A", "C"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codes(sorted(f.rows, f.quotes, c.column, c.direction)), c.order);
    }
}

TEST(StockSortOrder, ComparesAsSinglePrecisionAndKeepsEqualRowsInPlace)
{
    const QList<core::models::WatchedStockRecord> rows{entry("X"), entry("Y"), entry("Z")};
    // 10.0000001 and 10.0000002 are one float; Z has no record and counts 0.
    const StockQuoteMap quotes{{"X", quote("X", "10.0000001", "0")}, {"Y", quote("Y", "10.0000002", "0")}};
    // X and Y are equal as floats, so the sort keeps them in their loaded order in both
    // directions. Ascending puts Z, counted as 0, first.
    EXPECT_EQ(codes(sorted(rows, quotes, Price, Descending)), (QStringList{"X", "Y", "Z"}));
    EXPECT_EQ(codes(sorted(rows, quotes, Price, Ascending)), (QStringList{"Z", "X", "Y"}));
    const QList<core::models::WatchedStockRecord> swapped{entry("Y"), entry("X")};
    // With the input swapped, Y stays ahead of X, which shows that equal rows keep their input
    // order and are not ordered by code.
    EXPECT_EQ(codes(sorted(swapped, quotes, Price, Descending)), (QStringList{"Y", "X"}));
}

TEST(StockSortOrder, ReadsEachTextAsItsNumber)
{
    // Each text against the number it holds: plain decimals and the forms that are read
    // another way (signs, spaces, exponents, words, a second point) sort alike.
    struct Case {
        const char *text;
        double number;
    };
    const Case cases[] = {
        {"2.5", 2.5},   {".5", 0.5},    {"5.", 5},        {"-.5", -0.5}, {"-12.345", -12.345},
        {"007", 7},     {"+3", 3},      {" 4 ", 4},       {"1e1", 10},   {"-", 0},
        {".", 0},       {"1.2.3", 0},   {"--1", 0},       {"abc", 0},    {"", 0},
        {"0.5000000000000000000000000000000000", 0.5}, // longer than the plain reader takes
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The case's text between a row just below and one just above its number.
        const QList<core::models::WatchedStockRecord> rows{entry("above"), entry("text"), entry("below")};
        // The neighbours are the number plus and minus 0.25, written to three places. For "2.5"
        // they are "2.750" and "2.250", so an ascending sort can only put the text between them if
        // it was read as 2.5.
        const StockQuoteMap quotes{{"above", quote("above", "0", QString::number(c.number + 0.25, 'f', 3))},
                                   {"text", quote("text", "0", QString::fromLatin1(c.text))},
                                   {"below", quote("below", "0", QString::number(c.number - 0.25, 'f', 3))}};
        EXPECT_EQ(codes(sorted(rows, quotes, Change, Ascending)), (QStringList{"below", "text", "above"}));
    }
}

// One tap on a sort-bar item, with the result, main column, direction, selected index and the
// images of items 1 and 2 expected after it.
struct Step {
    int tap;
    Tap result;
    int main;
    int direction;
    int selected;
    QString image1;
    QString image2;
};

// The step number and item go into the trace, so a failure names the tap that broke the sequence.
void run(watchlist::StockSortState &state, const std::vector<Step> &steps)
{
    int n = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(testing::Message() << "tap " << ++n << " on item " << s.tap);
        EXPECT_EQ(state.tap(s.tap), s.result);
        EXPECT_EQ(state.curMainSortType(), s.main);
        EXPECT_EQ(state.curSortType(), s.direction);
        EXPECT_EQ(state.selectedIndex(), s.selected);
        EXPECT_EQ(state.imageOf(1), s.image1);
        EXPECT_EQ(state.imageOf(2), s.image2);
    }
}

TEST(StockSortState, PriceCyclesDescendingAscendingLoaded)
{
    // A clock fixed at 0 keeps the throttle out of these state checks.
    watchlist::StockSortState state([] { return qint64(0); });
    EXPECT_EQ(state.imageOf(0), "porti_edit.png");
    // Repeated taps on price cycle through descending, ascending and loaded order, then start
    // again at descending.
    run(state, {{1, Tap::Sort, Price, Descending, 1, "sort_down.png", "sort.png"},
                {1, Tap::Sort, Price, Ascending, 1, "sort_up.png", "sort.png"},
                {1, Tap::Sort, Price, LoadedOrder, 1, "sort.png", "sort.png"},
                {1, Tap::Sort, Price, Descending, 1, "sort_down.png", "sort.png"}});
}

TEST(StockSortState, AnotherColumnStartsDescendingAndResetsTheOldArrow)
{
    watchlist::StockSortState state([] { return qint64(0); });
    // Moving to another column starts it descending and sets the old column's arrow back to
    // sort.png. Going back to change restarts at descending instead of going on to ascending.
    run(state, {{2, Tap::Sort, Change, Descending, 2, "sort.png", "sort_down.png"},
                {2, Tap::Sort, Change, Ascending, 2, "sort.png", "sort_up.png"},
                {1, Tap::Sort, Price, Descending, 1, "sort_down.png", "sort.png"},
                {2, Tap::Sort, Change, Descending, 2, "sort.png", "sort_down.png"}});
}

TEST(StockSortState, EditOpensThePageAndResetsTheActiveColumn)
{
    watchlist::StockSortState state([] { return qint64(0); });
    // The edit tap answers OpenEdit and puts the direction back to loaded order with both arrows
    // plain, while the chosen column and the selected item stay as they were.
    run(state, {{0, Tap::OpenEdit, NoColumn, LoadedOrder, 0, "sort.png", "sort.png"},
                {1, Tap::Sort, Price, Descending, 1, "sort_down.png", "sort.png"},
                {0, Tap::OpenEdit, Price, LoadedOrder, 1, "sort.png", "sort.png"},
                // The column stays chosen: its next tap sorts descending again.
                {1, Tap::Sort, Price, Descending, 1, "sort_down.png", "sort.png"}});
}

TEST(StockSortState, ThrottleLetsOneSortASecondUnlessOpened)
{
    qint64 now = 5000;
    // From 5000, a sort at +400 or +999 is dropped and one at +1000 runs, so the gate opens once a
    // full second has passed since the last sort that ran.
    watchlist::StockSortState state([&] { return now; });
    EXPECT_TRUE(state.takeSortTurn()) << "the first sort runs";
    now += 400;
    EXPECT_FALSE(state.takeSortTurn()) << "a push inside the window is dropped";
    now += 599;
    EXPECT_FALSE(state.takeSortTurn());
    now += 1;
    EXPECT_TRUE(state.takeSortTurn()) << "a second later the gate is open again";
    now += 10;
    // open() and a column tap each let one sort through at once, inside the window; the one after
    // that is dropped again.
    state.open(); // a new list or a tap
    EXPECT_TRUE(state.takeSortTurn()) << "a new list inside the window shows at once";
    EXPECT_FALSE(state.takeSortTurn());
    now += 10;
    state.tap(1);
    EXPECT_TRUE(state.takeSortTurn()) << "a tap sorts at once";
}

TEST(StockSortState, StatesMadeWithoutAClockReadTheTestHooksThrottleClock)
{
    qint64 now = 0;
    foundation::TestHooks::setThrottleClock([&] { return now; });
    // The hook is cleared right after construction, yet the state still follows now, so the clock
    // is taken when the state is built.
    watchlist::StockSortState state;
    foundation::TestHooks::setThrottleClock({});
    EXPECT_TRUE(state.takeSortTurn());
    EXPECT_FALSE(state.takeSortTurn()) << "the throttle clock has not moved";
    // Moving by exactly kWindowMs opens the gate again, matching the +1000 step above.
    now += watchlist::StockSortState::kWindowMs;
    EXPECT_TRUE(state.takeSortTurn()) << "it moved by the window";
}

} // namespace
