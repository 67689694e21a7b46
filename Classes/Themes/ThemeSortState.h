#pragma once

#include <QString>

#include <array>

namespace themes {

// The sort header of the followed-theme list ("编辑", "全网影响力", "涨幅", "龙头股"):
// the bar's selected item, the sort key (curMainSortType) and direction (curSortType),
// and each item's image.
//
// A sortable column cycles none, descending, ascending, none; tapping the other
// sortable column first returns the active one to "sort.png" and starts at descending.
// "编辑" returns the active column to "sort.png" and asks for the edit screen;
// "龙头股" changes nothing.
class ThemeSortState {
public:
    enum Column : int { NoColumn = 0, Influence = 1, Change = 3 };
    enum Direction : int { Ascending = 0, Descending = 1, LoadedOrder = 2 };
    enum class TapResult { Nothing, OpenEdit, Sort };
    static constexpr int kItemCount = 4;
    // The bar's items, left to right.
    static constexpr int kEditItem = 0;
    static constexpr int kInfluenceItem = 1;
    static constexpr int kChangeItem = 2;
    static constexpr int kLeadItem = 3;

    ThemeSortState();

    TapResult tap(int item);
    // The active column (neither "编辑" nor "龙头股") back to "sort.png" and no sort;
    // the selected item stays.
    void reset();
    void setImage(int item, const QString &image);

    [[nodiscard]] int selectedIndex() const { return _selected; }
    [[nodiscard]] int curSortType() const { return _sortType; }
    [[nodiscard]] int curMainSortType() const { return _mainSortType; }
    [[nodiscard]] QString imageOf(int item) const;

private:
    [[nodiscard]] bool selectedSorts() const { return _selected != 0 && _selected != 3; }

    int _selected = 0;
    int _sortType = LoadedOrder;
    int _mainSortType = NoColumn;
    std::array<QString, kItemCount> _images;
};

} // namespace themes
