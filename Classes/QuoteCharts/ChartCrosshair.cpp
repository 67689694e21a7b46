/*
 * Drives the crosshair from one finger's touch phases. A touch that begins inside the start area
 * shows the crosshair and places the chart's cursor. Moves follow only while it shows, and an end
 * or a cancel hides both.
 */
#include "Classes/QuoteCharts/ChartCrosshair.h"

namespace quotecharts {

void ChartCrosshair::track(AbstractChart &chart, const ui::Touch &touch, const QRectF &beginArea, const QRectF &moveArea)
{
    using Phase = ui::Touch::Phase;
    switch (touch.phase) {
    case Phase::Began:
        if (!beginArea.contains(touch.point))
            return;
        setShown(true);
        chart.showCursor(true);
        chart.setCursorPosition(touch.point);
        return;
    case Phase::Moved:
        if (isShown() && moveArea.contains(touch.point))
            chart.setCursorPosition(touch.point);
        return;
    case Phase::Ended:
    case Phase::Cancelled:
        setShown(false);
        chart.showCursor(false);
        return;
    }
}

} // namespace quotecharts
