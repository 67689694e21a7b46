#pragma once

#include "Platform/UI/Label.h"

#include <QRectF>
#include <QtGlobal>

#include <cmath>

namespace quotecharts {

// The three-column rows of the order book and the trade ticks: a title (or time)
// and a price in the first two thirds, the volume right-aligned as wide as its text.
namespace quoterow {

constexpr qreal kInset = 2;

inline void layout(const QRectF &bounds, ui::Label *first, ui::Label *price, ui::Label *volume)
{
    const qreal w = bounds.width();
    const qreal h = bounds.height();
    const float t = float(w - 2 * kInset) / 3;
    first->setFrame(kInset, 0, t, h);
    price->setFrame(kInset + t, 0, t, h);
    // Whole points and one to spare: a frame rounded below the text's width would cut it.
    const qreal volumeWidth = std::ceil(ui::Label::widthOfText(volume->text(), volume->font())) + 1;
    volume->setFrame(w - kInset - volumeWidth, 0, volumeWidth, h);
}

// Long prices shrink so that a row still holds three columns.
struct PriceFonts {
    int price;
    int volume;
};

inline PriceFonts fontsForPrice(qsizetype length)
{
    constexpr int kLong = 7;
    constexpr int kMedium = 6;
    if (length >= kLong)
        return {9, 10};
    if (length == kMedium)
        return {10, 11};
    return {12, 12};
}

} // namespace quoterow

} // namespace quotecharts
