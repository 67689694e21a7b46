#pragma once

#include "Classes/QuoteCharts/AbstractChart.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/Reactive/Variable.h"
#include "Platform/UI/TouchTracker.h"

#include <QJsonArray>
#include <QRectF>

namespace quotecharts {

// The crosshair state of a chart: whether it shows, and the rows it points at.
// The charts answer the crosshair half of their protocol from it.
class ChartCrosshair {
public:
    [[nodiscard]] reactive::Signal<bool> shownValue() const { return _shown.value(); }
    [[nodiscard]] bool isShown() const { return _shown.current(); }
    void setShown(bool shown) { _shown.set(shown); }

    [[nodiscard]] reactive::Signal<QJsonArray> rows() const { return _rows.signal(); }
    void publish(const QJsonArray &row) { _rows.sendNext(row); }

    // One finger over `chart`: a touch that begins inside `beginArea` shows the
    // crosshair at its point, a move inside `moveArea` while it shows follows the
    // finger, and the end of the touch hides it.
    void track(AbstractChart &chart, const ui::Touch &touch, const QRectF &beginArea, const QRectF &moveArea);

private:
    reactive::Variable<bool> _shown{false};
    reactive::Subject<QJsonArray> _rows;
};

} // namespace quotecharts
