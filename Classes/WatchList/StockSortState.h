#pragma once

#include "Classes/WatchList/StockSort.h"

#include <QString>

#include <array>
#include <functional>

namespace watchlist {

// The watch-list page's sort bar state and its sort throttle.
//
// Taps on the bar ("编辑" 0, "报价" 1, "涨跌幅" 2) move the column and direction:
// a column cycles descending, ascending, loaded order; another column starts
// descending and resets the old column's arrow; "编辑" resets the active column's
// arrow to the loaded order and asks for the edit page.
//
// Throttle: a sort may run when the gate is open; running one closes it for
// kWindowMs on the clock. Taps and a newly loaded list open it at once, so what
// they change is drawn at once; a loaded list opens it again after its own sort, so
// the first quote reply after it is drawn; quote pushes inside the window are dropped.
class StockSortState {
public:
    static constexpr qint64 kWindowMs = 1000;
    using Clock = std::function<qint64()>; // milliseconds, never going back

    enum class TapResult { OpenEdit, Sort };

    // A null clock reads the throttle clock a test set (foundation::TestHooks), else a
    // monotonic system clock.
    explicit StockSortState(Clock clock = {});

    TapResult tap(int item);

    [[nodiscard]] int curMainSortType() const { return _main; }
    [[nodiscard]] int curSortType() const { return _direction; }
    [[nodiscard]] int selectedIndex() const { return _selected; }
    // The image of each bar item ("porti_edit.png", then "sort.png" / "sort_down.png" / "sort_up.png").
    [[nodiscard]] QString imageOf(int item) const { return _images.at(size_t(item)); }

    // Opens the gate (a tap, a new list).
    void open() { _open = true; }
    // True, closing the gate for the window, when a sort may run now.
    [[nodiscard]] bool takeSortTurn();

private:
    Clock _clock;
    int _main = sorting::NoColumn;
    int _direction = sorting::LoadedOrder;
    int _selected = 0;
    std::array<QString, 3> _images;
    bool _open = true;
    qint64 _closedAt = 0;
};

} // namespace watchlist
