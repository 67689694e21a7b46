#pragma once

#include "Classes/Core/BaseUI/BaseView.h"
#include "Platform/Reactive/Signal.h"

#include <QColor>
#include <QJsonArray>
#include <QList>

namespace quotecharts {

class TradeTickRowView;

// The newest trade as the tick list's bottom row shows it.
struct NewestTrade {
    QString price;
    QString volume;
    QColor volumeColor;
};

// The list of the 15 latest trade ticks, newest at the bottom.
class TradeTicksView : public core::baseui::BaseView {
    Q_OBJECT
public:
    static constexpr int kRowCount = 15;
    static constexpr int kFirstRowTag = 999888;

    explicit TradeTicksView(const QRectF &frame, QWidget *parent);

    // Tick rows [time, price, cumulative volume, _, _, direction flag], oldest first.
    void setupViewWithDatas(const QList<QJsonArray> &ticks, double lastClose);
    [[nodiscard]] NewestTrade getNewestData() const;
    void resetLabels();

    // Row `k` from the top (0 … 14).
    [[nodiscard]] TradeTickRowView *rowAt(int k) const;
    [[nodiscard]] reactive::Signal<reactive::Unit> tapSignal() const { return _tapSignal; }

private:
    reactive::Signal<reactive::Unit> _tapSignal;
};

} // namespace quotecharts
