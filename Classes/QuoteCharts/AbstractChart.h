#pragma once

#include "Platform/Reactive/Signal.h"

#include <QJsonArray>
#include <QPointF>
#include <QString>

namespace ui {
class View;
}

namespace quotecharts {

// How the chart container talks to the charts it hosts: the same operations in
// every chart. A chart is a view; chartView() is that view.
class AbstractChart {
public:
    virtual ~AbstractChart() = default;

    [[nodiscard]] virtual ui::View *chartView() = 0;

    // Cancel the chart's request ids, dispose its subscriptions, clear rows and
    // labels and redraw empty.
    virtual void endRefreshData() = 0;
    // Cancel the chart's request ids and dispose its subscriptions, keeping what it
    // shows: a covered screen's chart waits for its screen to come back.
    virtual void stopRefreshData() = 0;
    // Subscribe to / dispose of the chart feed's reply signals.
    virtual void bindSubscribers() = 0;
    virtual void dispose() = 0;
    // Scale and time labels back to "--".
    virtual void resetLabels() = 0;

    // True while a crosshair is shown: the current value, then each change.
    [[nodiscard]] virtual reactive::Signal<bool> showCursorValue() const = 0;
    [[nodiscard]] virtual bool isShowCursor() const = 0;
    // Shows or hides the crosshair lines.
    virtual void showCursor(bool show) = 0;
    // Moves the crosshair to the row under `point` and publishes that row.
    virtual void setCursorPosition(const QPointF &point) = 0;
    // The row under the crosshair, for the read-out bar.
    [[nodiscard]] virtual reactive::Signal<QJsonArray> touchMoveSignal() const = 0;
};

// A chart of one security's day or days: intraday, five-day, margin.
class AbstractCodeChart : public AbstractChart {
public:
    // Store the code, subscribe and request the chart's data.
    virtual void refreshDataWithCode(const QString &code) = 0;
};

// The candlestick chart, for a period (candle period numbers of the chart feed).
class AbstractCandlestickChart : public AbstractChart {
public:
    virtual void refreshDataWithCode(const QString &code, int klineType) = 0;
    // The same, with the block name an index's capital flow is asked by.
    virtual void refreshDataWithCode(const QString &code, int klineType, const QString &name) = 0;
    virtual void setIsIndex(bool isIndex) = 0;
};

// A read-out bar that shows the row under a crosshair.
class AbstractChartReadout {
public:
    virtual ~AbstractChartReadout() = default;
    [[nodiscard]] virtual ui::View *readoutView() = 0;
    virtual void setupViewWithDatas(const QJsonArray &row) = 0;
};

} // namespace quotecharts
