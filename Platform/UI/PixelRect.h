#pragma once

#include <QRect>
#include <QRectF>

#include <cmath>

namespace ui {

// A frame rounded to whole pixels as a view's frame is placed on screen; anything with
// a size keeps at least one pixel, so hairlines stay visible.
[[nodiscard]] QRect pixelRect(const QRectF &r);

// The middle of the pixel that a coordinate falls in, at one pixel per point; a coordinate
// on the edge between two pixels takes the one after it (x + 0.5). Every one-point line
// that runs straight down or across is stroked there: along a pixel's middle it fills that
// one pixel at full colour, where along an edge it would cover the two beside it at half
// strength.
[[nodiscard]] inline qreal pixelCentre(qreal coordinate)
{
    // Positions meant to be whole can come out a hair under from float arithmetic (bar
    // pitches, scales); they still take the pixel after the edge, as their neighbours do.
    constexpr qreal kTolerance = 1e-4;
    return std::floor(coordinate + kTolerance) + 0.5;
}

} // namespace ui
