#pragma once

#include "Classes/QuoteCharts/QuoteRowView.h"

namespace quotecharts {

// One row of the trade-tick list: time, price and volume.
class TradeTickRowView : public QuoteRowView {
    Q_OBJECT
public:
    explicit TradeTickRowView(const QRectF &frame, QWidget *parent);

    void setTime(const QString &time);
    void setVolume(const QString &volume);
    void setVolume(const QString &volume, const QColor &color);

    [[nodiscard]] QString getPrice() const;
    [[nodiscard]] QString getVolume() const;
    [[nodiscard]] QColor getVolumeColor() const;

    [[nodiscard]] ui::Label *timeLabel() const { return _firstLabel; }
};

} // namespace quotecharts
