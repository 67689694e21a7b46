#pragma once

#include "Classes/Core/BaseUI/BaseView.h"

#include <QPointer>

#include "Platform/UI/Label.h"

namespace quotecharts {

// One row of the order book: title, price and volume; the middle row ("成交") has
// white lines along its top and bottom edges.
class OrderBookRowView : public core::BaseView {
    Q_OBJECT
public:
    explicit OrderBookRowView(const QRectF &frame, QWidget *parent);

    bool shouldShowBorderLine = false;

    void setTitle(const QString &title);
    // Text and colour; the fonts follow the price text's length (7 characters and
    // more: 9 and 10 pt, 6: 10 and 11, fewer: 12 and 12).
    void setPrice(const QString &price, const QColor &textColor);
    void setPrice(const QString &price, const QColor &textColor, const QFont &font);
    // A text longer than 3 characters also takes the adaptive 10-pt font.
    void setVolume(const QString &volume);
    void setVolume(const QString &volume, const QFont &font);
    void setVolume(const QString &volume, const QFont &font, const QColor &color);

    [[nodiscard]] ui::Label *titleLabel() const { return _titleLabel; }
    [[nodiscard]] ui::Label *priceLabel() const { return _priceLabel; }
    [[nodiscard]] ui::Label *volumeLabel() const { return _volumeLabel; }

protected:
    void layoutSubviews() override;
    void paint(QPainter &painter) override;

private:
    QPointer<ui::Label> _titleLabel;
    QPointer<ui::Label> _priceLabel;
    QPointer<ui::Label> _volumeLabel;
};

} // namespace quotecharts
