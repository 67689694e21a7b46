// The sort header's rule as a value: which taps ask again, in what order, with which arrows.
#include "Classes/Market/SortHeaderState.h"

#include <gtest/gtest.h>

namespace {

using Variant = market::SortHeaderState::Variant;

// One expected tap: the item tapped, whether the tap asks again (load), then the column
// (curMainSortType), direction (curSortType) and selected index that must follow, and the arrow
// images the tap returns as item and image-name pairs.
struct Step {
    int item;
    bool load;
    int column;
    int direction;
    int selected;
    QList<std::pair<int, QString>> images;
};

// The state is taken by value, so every call starts from the constructor's values. Steps apply in
// order, each checked against the state the previous taps left. SCOPED_TRACE tags any failure with
// the tapped item.
void run(market::SortHeaderState state, const QList<Step> &steps)
{
    for (const Step &s : steps) {
        SCOPED_TRACE(s.item);
        const market::SortHeaderState::Tap tap = state.tap(s.item);
        EXPECT_EQ(tap.load, s.load);
        EXPECT_EQ(state.curMainSortType(), s.column);
        EXPECT_EQ(state.curSortType(), s.direction);
        EXPECT_EQ(state.selectedIndex(), s.selected);
        EXPECT_EQ(tap.images, s.images);
    }
}

TEST(SortHeaderState, RankingVariant)
{
    // The list's entry at the tapped item becomes the column: item 1 gives 2, item 2 gives 0. Item
    // 0 holds -1, so it loads nothing and only resets the arrow of item 1. Tapping the selected
    // item 3 twice flips direction from 1 to 0 (up) and back to 1 (down).
    run(market::SortHeaderState(Variant::Ranking, 3, 3, 1, {-1, 2, 0, 3}),
        {
            {3, true, 3, 0, 3, {{3, "sort_up.png"}}},
            {3, true, 3, 1, 3, {{3, "sort_down.png"}}},
            {1, true, 2, 1, 1, {{3, "sort.png"}, {1, "sort_down.png"}}},
            {0, false, 2, 2, 1, {{1, "sort.png"}}},
            {2, true, 0, 1, 2, {{1, "sort.png"}, {2, "sort_down.png"}}},
        });
    // The five-minute page: item 2 is the five-minute column.
    run(market::SortHeaderState(Variant::Ranking, 2, 4, 1, {-1, 2, 4, 3}),
        {{3, true, 3, 1, 3, {{2, "sort.png"}, {3, "sort_down.png"}}}, {2, true, 4, 1, 2, {{3, "sort.png"}, {2, "sort_down.png"}}}});
}

TEST(SortHeaderState, SectorVariantIgnoresItsFirstTwoItems)
{
    // Items 0 and 1 hold -1 here: their taps load nothing, change no value and return no images.
    run(market::SortHeaderState(Variant::Sector, 3, 3, 1, {-1, -1, 2, 3}),
        {
            {0, false, 3, 1, 3, {}},
            {1, false, 3, 1, 3, {}},
            {2, true, 2, 1, 2, {{3, "sort.png"}, {2, "sort_down.png"}}},
            {2, true, 2, 0, 2, {{2, "sort_up.png"}}},
            {3, true, 3, 1, 3, {{2, "sort.png"}, {3, "sort_down.png"}}},
        });
}

} // namespace
