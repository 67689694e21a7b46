#pragma once

#include "Classes/QuoteCharts/ChartCrosshair.h"
#include "Classes/QuoteCharts/ChartFeedRequests.h"
#include "Classes/QuoteCharts/CrosshairView.h"
#include "Platform/UI/TouchTracker.h"
#include "Platform/UI/View.h"

#include <QPointer>

namespace quotecharts {

// What the candlestick, intraday and five-day charts hold alike: the feed requests they
// own, the crosshair (its state, its lines and the finger that moves them), and the
// calls of the chart protocol that need nothing else. `Protocol` is the protocol the
// chart answers; the chart makes the crosshair view and the touch tracker, its children.
template <class Protocol>
class QuoteChart : public Protocol {
public:
    [[nodiscard]] ui::View *chartView() final { return _view; }
    // Cancels the chart's request ids and disposes its subscriptions, keeping what it shows.
    void stopRefreshData() final
    {
        _viewModel.cancelOwnedSubscribes();
        this->dispose();
    }
    [[nodiscard]] reactive::Signal<bool> showCursorValue() const final { return _crosshair.shownValue(); }
    [[nodiscard]] bool isShowCursor() const final { return _crosshair.isShown(); }
    void showCursor(bool show) override { _crosshairView->setLinesHidden(!show); }
    [[nodiscard]] reactive::Signal<QJsonArray> touchMoveSignal() const final { return _crosshair.rows(); }

    [[nodiscard]] const CrosshairLine *cursorHorLine() const { return _crosshairView->line(CrosshairView::Horizontal); }
    [[nodiscard]] const CrosshairLine *cursorVerLine() const { return _crosshairView->line(CrosshairView::Vertical); }
    [[nodiscard]] CrosshairView *crosshairView() const { return _crosshairView; }
    [[nodiscard]] ui::TouchTracker *touchTracker() const { return _touchTracker; }

protected:
    // `view` is the chart itself, already a view: it owns the requests.
    explicit QuoteChart(ui::View *view)
        : _viewModel(view)
        , _view(view)
    {
    }

    ChartFeedRequests _viewModel;
    ChartCrosshair _crosshair;
    QPointer<CrosshairView> _crosshairView;
    QPointer<ui::TouchTracker> _touchTracker;

private:
    ui::View *_view;
};

} // namespace quotecharts
