/*
 * Lays out the quote header and the chart container for the stock and index screens, both sized
 * from the current screen's dimensions.
 */
#include "Classes/StockDetail/QuoteHeaderBlock.h"

#include "Classes/QuoteCharts/ChartContainerView.h"
#include "Classes/StockDetail/QuoteHeaderView.h"
#include "Classes/StockDetail/StockScreenStyle.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"

namespace stockdetail {

QuoteHeaderBlock makeQuoteHeaderBlock(ui::ViewController *owner, const QColor &background, bool headOnTop)
{
    const qreal width = ui::Screen::width();
    const qreal height = ui::Screen::height();
    // Both heights scale with the screen height, and the container is exactly their sum, so header
    // and charts stack with no gap between them.
    const qreal headHeight = screen_style::scaled(screen_style::kHeadHeight, height);
    const qreal chartHeight = screen_style::scaled(screen_style::kChartHeight, height);

    QuoteHeaderBlock block;
    block.container = new ui::View();
    block.container->setFrame(0, 0, width, chartHeight + headHeight);
    block.container->setBackgroundColor(background);
    // Clipping keeps any subview's drawing inside the container's frame.
    block.container->setClipsToBounds(true);
    block.headView = new QuoteHeaderView(QRectF(0, 0, width, headHeight), owner);
    block.headView->setBackgroundColor(screen_style::kHeadViewColor);
    block.chartContainerView = new quotecharts::ChartContainerView(QRectF(0, headHeight, width, chartHeight), owner, nullptr);
    // The frames never overlap (header at y 0, charts at y headHeight), so the order only decides
    // which view is drawn above when content spills, such as the chart cursor read-out; the view
    // added last is on top.
    if (headOnTop) {
        block.container->addSubview(block.chartContainerView);
        block.container->addSubview(block.headView);
    } else {
        block.container->addSubview(block.headView);
        block.container->addSubview(block.chartContainerView);
    }
    return block;
}

} // namespace stockdetail
