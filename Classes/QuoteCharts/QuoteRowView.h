#pragma once

#include "Classes/Core/BaseUI/BaseView.h"

#include <QPointer>

#include "Platform/UI/Label.h"

namespace quotecharts {

// The three-column rows of the order book and the trade ticks: a first column (a title
// or a time) and the price in the first two thirds, the volume right-aligned and as wide
// as its text. Price and volume start grey; every column is in the adaptive 12-point font.
class QuoteRowView : public core::baseui::BaseView {
    Q_OBJECT
public:
    // Text and colour; long prices shrink so that a row still holds three columns (7
    // characters and more: 9 pt for the price and 10 for the volume, 6: 10 and 11, fewer:
    // 12 and 12).
    void setPrice(const QString &price, const QColor &textColor);

    [[nodiscard]] ui::Label *priceLabel() const { return _priceLabel; }
    [[nodiscard]] ui::Label *volumeLabel() const { return _volumeLabel; }

protected:
    QuoteRowView(const QRectF &frame, const QColor &firstColumnColor, QWidget *parent);

    void layoutSubviews() override;

    QPointer<ui::Label> _firstLabel;
    QPointer<ui::Label> _priceLabel;
    QPointer<ui::Label> _volumeLabel;
};

} // namespace quotecharts
