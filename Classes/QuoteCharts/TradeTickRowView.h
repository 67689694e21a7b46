#pragma once

#include "Classes/Core/BaseUI/BaseView.h"

#include <QPointer>

#include "Platform/UI/Label.h"

namespace quotecharts {

// One row of the trade-tick list: time, price and volume.
class TradeTickRowView : public core::BaseView {
    Q_OBJECT
public:
    explicit TradeTickRowView(const QRectF &frame, QWidget *parent);

    void setTime(const QString &time);
    // Text and colour; fonts by the text's length as in the order book's rows.
    void setPrice(const QString &price, const QColor &textColor);
    void setVolume(const QString &volume);
    void setVolume(const QString &volume, const QColor &color);

    [[nodiscard]] QString getPrice() const;
    [[nodiscard]] QString getVolume() const;
    [[nodiscard]] QColor getVolumeColor() const;

    [[nodiscard]] ui::Label *timeLabel() const { return _timeLabel; }
    [[nodiscard]] ui::Label *priceLabel() const { return _priceLabel; }
    [[nodiscard]] ui::Label *volumeLabel() const { return _volumeLabel; }

protected:
    void layoutSubviews() override;

private:
    QPointer<ui::Label> _timeLabel;
    QPointer<ui::Label> _priceLabel;
    QPointer<ui::Label> _volumeLabel;
};

} // namespace quotecharts
