/*
 * Computes the depth scale of a page and remembers, across layout passes, which visible page is
 * main and which is moving in.
 */
#include "Classes/Headlines/CarouselDepth.h"

namespace headlines {

QTransform CarouselDepth::transform(qreal d)
{
    // A uniform scale: d = 500 gives 1 / 1.2, about 0.83.
    const qreal s = scale(d);
    return QTransform::fromScale(s, s);
}

void CarouselDepth::update(const QList<ui::IndexPath> &visible)
{
    if (visible.isEmpty())
        return;
    if (visible.size() == 1) {
        _main = visible.first();
        _movingIn.reset();
        return;
    }
    // Only the first two visible paths count; an unchanged main makes the second the one moving
    // in.
    if (_main && visible.first() == *_main) {
        _movingIn = visible.at(1);
    } else {
        _movingIn = visible.first();
        _main = visible.at(1);
    }
}

bool CarouselDepth::isTracked(int section) const
{
    return (_main && _main->section == section) || (_movingIn && _movingIn->section == section);
}

} // namespace headlines
