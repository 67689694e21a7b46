/*
 * Keeps the current page and the page each view stands on; pageTo moves the view two pages behind
 * the motion to the page beyond the new current one.
 */
#include "Classes/Headlines/ArticlePagerWindow.h"

#include <algorithm>
#include <cmath>

namespace headlines {

ArticlePagerWindow::ArticlePagerWindow(qint64 count, qint64 curIndex)
    : _count(std::max<qint64>(0, count))
    , _current(_count > 0 ? std::clamp<qint64>(curIndex, 0, _count - 1) : 0)
{
    const qint64 views = std::min<qint64>(_count, kMaxViews);
    // The current headline gets a loaded neighbour on each side where one exists.
    const qint64 start = (_count >= 4 && _current >= 2) ? _current - 1 : 0;
    for (qint64 k = 0; k < views; ++k)
        _pages.append(start + k);
}

bool ArticlePagerWindow::showsHeadline(int view) const
{
    return view >= 0 && view < _pages.size() && _pages.at(view) < _count;
}

qint64 ArticlePagerWindow::nearestPage(qreal offset, qreal width)
{
    if (width <= 0)
        return 0;
    // Rounds to the nearest page: offset 200 at width 375 gives floor(575 / 375) = 1.
    return qint64(std::floor((offset + width / 2) / width));
}

std::optional<ArticlePagerWindow::Move> ArticlePagerWindow::pageTo(qint64 page)
{
    if (page == _current)
        return std::nullopt;
    std::optional<Move> move;
    if (_count > kMaxViews && page >= 1 && page + 1 < _count) {
        const bool forward = page > _current;
        const qint64 from = forward ? page - 2 : page + 2;
        const auto it = std::find(_pages.begin(), _pages.end(), from);
        if (it != _pages.end()) {
            const qint64 to = forward ? page + 1 : page - 1;
            *it = to;
            move = Move{int(it - _pages.begin()), to};
        }
    }
    _current = page;
    return move;
}

} // namespace headlines
