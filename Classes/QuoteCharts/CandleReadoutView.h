#pragma once

#include "Classes/QuoteCharts/AbstractChart.h"
#include "Classes/QuoteCharts/BaseChartView.h"

#include <QPointer>

namespace ui {
class Label;
}

namespace quotecharts {

// The candlestick crosshair's read-out over the container's period bar: open, high,
// change, close, low and amount of the crosshair bar.
class CandleReadoutView : public BaseChartView, public AbstractChartReadout {
    Q_OBJECT
public:
    CandleReadoutView(const QRectF &frame, QWidget *parent);

    void createSubviews() override;

    [[nodiscard]] ui::View *readoutView() override { return this; }
    // A candlestick row [time, open, high, low, close, volume, amount] with the
    // reference price of the change appended.
    void setupViewWithDatas(const QJsonArray &row) override;
    [[nodiscard]] QJsonArray row() const { return _row; }

    [[nodiscard]] ui::Label *openLabel() const { return _openLabel; }
    [[nodiscard]] ui::Label *highestLabel() const { return _highestLabel; }
    [[nodiscard]] ui::Label *amplitudeLabel() const { return _amplitudeLabel; }
    [[nodiscard]] ui::Label *closeLabel() const { return _closeLabel; }
    [[nodiscard]] ui::Label *lowestLabel() const { return _lowestLabel; }
    [[nodiscard]] ui::Label *turnoverLabel() const { return _turnoverLabel; }

protected:
    void layoutSubviews() override;

private:
    QJsonArray _row;
    QPointer<ui::Label> _openLabel;
    QPointer<ui::Label> _highestLabel;
    QPointer<ui::Label> _amplitudeLabel;
    QPointer<ui::Label> _closeLabel;
    QPointer<ui::Label> _lowestLabel;
    QPointer<ui::Label> _turnoverLabel;
};

} // namespace quotecharts
