// Which headline each page view of the article pager shows: the first pages for a list
// and a current index, and the views moved as the user pages.
#include "Classes/Headlines/ArticlePagerWindow.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Move = headlines::ArticlePagerWindow::Move;
using Pages = QList<qint64>;

// The window keeps one neighbour on each side. At the first index it shifts right to 0, 1, 2. At
// the last index it shows n-2, n-1 and n, where view 2 is empty.
TEST(ArticlePagerWindowCases, FirstPagesKeepANeighbourOnEachSideWhereOneExists)
{
    struct Case {
        qint64 count;
        qint64 curIndex;
        Pages pages;
        // Index of the view standing past the end.
        int emptyView; // -1: every view shows a headline
    };
    const Case cases[] = {
        {10, 5, {4, 5, 6}, -1},
        {10, 9, {8, 9, 10}, 2}, // the third view stands past the end, empty
        {10, 0, {0, 1, 2}, -1},
        {10, 1, {0, 1, 2}, -1},
        {10, 2, {1, 2, 3}, -1},
        {4, 3, {2, 3, 4}, 2},
        {3, 2, {0, 1, 2}, -1}, // three headlines: never moved
        {2, 0, {0, 1}, -1},
        {2, 1, {0, 1}, -1},
        {1, 0, {0}, -1},
        {0, 0, {}, -1},
        // An index outside the list is brought into it.
        {10, 14, {8, 9, 10}, 2},
        {10, -3, {0, 1, 2}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.count << ", curIndex " << c.curIndex);
        // The index is clamped into the list first: 14 of 10 gives current page 9, and -3 gives 0.
        const headlines::ArticlePagerWindow window(c.count, c.curIndex);
        EXPECT_EQ(window.pages(), c.pages);
        for (int k = 0; k < int(c.pages.size()); ++k)
            EXPECT_EQ(window.showsHeadline(k), k != c.emptyView) << "view " << k;
    }
    EXPECT_EQ(headlines::ArticlePagerWindow(10, 14).currentPage(), 9);
    EXPECT_EQ(headlines::ArticlePagerWindow(10, -3).currentPage(), 0);
}

// pageTo returns a Move naming the view and its new page when a view must be recycled, and nothing
// otherwise. From 5 with {4, 5, 6}, paging to 6 moves view 0 from 4 to 7, giving {7, 5, 6}.
TEST(ArticlePagerWindowCases, PagingRecyclesTheViewTwoPagesBehindOrAhead)
{
    struct Step {
        qint64 page;
        std::optional<Move> move;
        Pages pages;
    };
    struct Case {
        const char *name;
        qint64 count;
        qint64 curIndex;
        QList<Step> steps;
    };
    const Case cases[] = {
        {"forward to 6 moves 4 to 7, back to 5 moves 7 to 4", 10, 5,
         {{6, Move{0, 7}, {7, 5, 6}}, {5, Move{0, 4}, {4, 5, 6}}}},
        {"from the first page forward: nothing at 1, then 0 goes to 3", 10, 0,
         {{1, std::nullopt, {0, 1, 2}}, {2, Move{0, 3}, {3, 1, 2}}, {3, Move{1, 4}, {3, 4, 2}}}},
        {"from the last page back: the empty view comes to 7", 10, 9,
         {{8, Move{2, 7}, {8, 9, 7}}, {7, Move{1, 6}, {8, 6, 7}}, {8, Move{1, 9}, {8, 9, 7}}}},
        {"the last page needs no move", 10, 7, {{8, Move{0, 9}, {9, 7, 8}}, {9, std::nullopt, {9, 7, 8}}}},
        {"the first page needs no move", 10, 2, {{1, Move{2, 0}, {1, 2, 0}}, {0, std::nullopt, {1, 2, 0}}}},
        {"two headlines never move", 2, 0, {{1, std::nullopt, {0, 1}}, {0, std::nullopt, {0, 1}}}},
        {"three headlines never move", 3, 0, {{1, std::nullopt, {0, 1, 2}}, {2, std::nullopt, {0, 1, 2}}}},
        {"the same page again moves nothing", 10, 5, {{5, std::nullopt, {4, 5, 6}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        headlines::ArticlePagerWindow window(c.count, c.curIndex);
        for (const Step &step : c.steps) {
            SCOPED_TRACE(testing::Message() << "to page " << step.page);
            // Steps run in order on one window, so each starts from the pages the one before left.
            const std::optional<Move> move = window.pageTo(step.page);
            EXPECT_EQ(move.has_value(), step.move.has_value());
            // Compared only when both sides hold a move; the has_value check already covers a
            // mismatch.
            if (move && step.move) {
                EXPECT_EQ(*move, *step.move) << "moved view " << move->view << " to " << move->page;
            }
            EXPECT_EQ(window.pages(), step.pages);
            // The current page follows every step, even one that moves nothing.
            EXPECT_EQ(window.currentPage(), step.page);
        }
    }
}

TEST(ArticlePagerWindowCases, TheNearestPageTurnsAtHalfAPage)
{
    struct Case {
        qreal offset;
        qint64 page;
    };
    // Pages are 375 wide and the page turns at half of one: 187.4 / 375 stays on 0 and 187.5 goes
    // to 1. 3375 is exactly page 9.
    const Case cases[] = {{0, 0}, {187.4, 0}, {187.5, 1}, {375, 1}, {562.4, 1}, {562.5, 2}, {3375, 9}};
    for (const Case &c : cases)
        EXPECT_EQ(headlines::ArticlePagerWindow::nearestPage(c.offset, 375), c.page) << c.offset;
    // A width of 0 gives page 0 instead of dividing by zero.
    EXPECT_EQ(headlines::ArticlePagerWindow::nearestPage(100, 0), 0);
}

} // namespace
