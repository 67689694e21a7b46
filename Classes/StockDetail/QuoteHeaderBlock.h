#pragma once

#include <QColor>

namespace quotecharts { class ChartContainerView; }

namespace ui {
class View;
class ViewController;
}

namespace stockdetail {
class QuoteHeaderView;

// The top of the stock and index screens: the quote header over the chart container,
// in one clipping view as tall as both, sized for the screen.
struct QuoteHeaderBlock {
    ui::View *container = nullptr;
    QuoteHeaderView *headView = nullptr;
    quotecharts::ChartContainerView *chartContainerView = nullptr;
};

// `owner` is the stock screen that header and charts report to and take their market
// from; with none they read as A-share. `headOnTop` puts the header above the charts
// (their cursor read-out would otherwise cover it).
[[nodiscard]] QuoteHeaderBlock makeQuoteHeaderBlock(ui::ViewController *owner, const QColor &background,
                                                    bool headOnTop);

} // namespace stockdetail
