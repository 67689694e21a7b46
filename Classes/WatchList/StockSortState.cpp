/*
 * Holds the sort bar's column, direction and arrow images, and limits how often a sort may run.
 * tap changes that state and opens the gate; takeSortTurn reads the clock and closes the gate
 * again.
 */
#include "Classes/WatchList/StockSortState.h"

#include "Platform/Foundation/TestHooks.h"

#include <QElapsedTimer>

namespace watchlist {

namespace {

const QString kSort = QStringLiteral("sort.png");
const QString kSortDown = QStringLiteral("sort_down.png");
const QString kSortUp = QStringLiteral("sort_up.png");

} // namespace

StockSortState::StockSortState(Clock clock)
    : _clock(std::move(clock))
    , _images{QStringLiteral("porti_edit.png"), kSort, kSort}
{
    if (!_clock)
        _clock = foundation::TestHooks::throttleClock();
    if (!_clock) {
        // The timer is shared, so every copy of the clock function keeps the one started timer
        // alive.
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        _clock = [timer] { return timer->elapsed(); };
    }
}

StockSortState::TapResult StockSortState::tap(int item)
{
    using namespace sorting;
    if (item < 0 || item > 2)
        return TapResult::Sort;
    // Example: after tapping 1 twice (ascending), tapping 2 resets item 1's arrow and the
    // direction, so item 2 starts descending.
    if (item != _selected && _selected != 0) {
        _images.at(size_t(_selected)) = kSort;
        _direction = LoadedOrder;
    }
    if (item == 0)
        return TapResult::OpenEdit;
    _main = item == 2 ? Change : Price;
    QString image;
    switch (_direction) {
    case LoadedOrder: _direction = Descending; image = kSortDown; break;
    case Descending: _direction = Ascending; image = kSortUp; break;
    default: _direction = LoadedOrder; image = kSort; break;
    }
    _images.at(size_t(item)) = image;
    _selected = item;
    open();
    return TapResult::Sort;
}

bool StockSortState::takeSortTurn()
{
    const qint64 now = _clock();
    // Example: if the gate closed at 5000 ms, a call at 5600 is refused; a call at 6000 runs and
    // starts a new window.
    if (!_open && now - _closedAt < kWindowMs)
        return false;
    _open = false;
    _closedAt = now;
    return true;
}

} // namespace watchlist
