#pragma once

#include "Classes/QuoteCharts/QuoteRowView.h"

namespace quotecharts {

// One row of the order book: title, price and volume; the middle row ("成交") has
// white lines along its top and bottom edges.
class OrderBookRowView : public QuoteRowView {
    Q_OBJECT
public:
    explicit OrderBookRowView(const QRectF &frame, QWidget *parent);

    bool shouldShowBorderLine = false;

    void setTitle(const QString &title);
    using QuoteRowView::setPrice;
    void setPrice(const QString &price, const QColor &textColor, const QFont &font);
    // A text longer than 3 characters also takes the adaptive 10-pt font.
    void setVolume(const QString &volume);
    void setVolume(const QString &volume, const QFont &font);
    void setVolume(const QString &volume, const QFont &font, const QColor &color);

    [[nodiscard]] ui::Label *titleLabel() const { return _firstLabel; }

protected:
    void paint(QPainter &painter) override;
};

} // namespace quotecharts
