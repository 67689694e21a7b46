#pragma once

#include "Classes/QuoteCharts/BaseChartView.h"

#include <QPointer>

#include "Platform/UI/Label.h"

namespace quotecharts {

// The one-line read-out of the minute under the intraday or five-day crosshair:
// time, price, change, amount and volume.
class IntradayReadoutView : public BaseChartView {
    Q_OBJECT
public:
    // Row kinds: an intraday row [time, price, volume, amount, average, ratio], or a
    // five-day row [time, open, high, low, close, volume, amount, ratio].
    enum DataSourceType : int { Intraday = 0, FiveDay = 1 };

    IntradayReadoutView(const QRectF &frame, QWidget *parent);

    void setupViewWithDatas(const QJsonArray &row, int dataSourceType);

    [[nodiscard]] ui::Label *timeLabel() const { return _timeLabel; }
    [[nodiscard]] ui::Label *minutePriceValueLabel() const { return _minutePriceValueLabel; }
    [[nodiscard]] ui::Label *amplitudeValueLabel() const { return _amplitudeValueLabel; }
    [[nodiscard]] ui::Label *turnoverValueLabel() const { return _turnoverValueLabel; }
    [[nodiscard]] ui::Label *volumeValueLabel() const { return _volumeValueLabel; }

protected:
    void layoutSubviews() override;

private:
    QPointer<ui::Label> _timeLabel;
    QPointer<ui::Label> _minutePriceLabel;
    QPointer<ui::Label> _minutePriceValueLabel;
    QPointer<ui::Label> _amplitudeLabel;
    QPointer<ui::Label> _amplitudeValueLabel;
    QPointer<ui::Label> _turnoverLabel;
    QPointer<ui::Label> _turnoverValueLabel;
    QPointer<ui::Label> _volumeLabel;
    QPointer<ui::Label> _volumeValueLabel;
};

} // namespace quotecharts
