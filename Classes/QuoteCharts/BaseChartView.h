#pragma once

#include "Classes/Core/BaseUI/BaseView.h"
#include "Classes/Core/BaseUI/MarketType.h"
#include "Classes/QuoteCharts/ChartDrawing.h"
#include "Classes/QuoteCharts/ChartSeries.h"
#include "Platform/UI/ViewController.h"

#include <QJsonArray>
#include <QList>
#include <QPointer>

namespace quotecharts {

// The base of the quote charts and of the read-out bars over them: the shared
// geometry (bar pitch, vertical scale, plotting rectangle), the rows, the hosting
// stock screen, and the candle, window-extremes, border and dashed-grid arithmetic.
//
// The hosting screen gives the market type (core::baseui::marketTypeOf); none, or a screen
// without one, reads as A-share.
class BaseChartView : public core::baseui::BaseView {
    Q_OBJECT
public:
    using Row = QJsonArray;

    BaseChartView(const QRectF &frame, ui::ViewController *parentScreen, QWidget *parent);

    // Points per bar, points per price unit, the plotting rectangle.
    float fKSize = 0;
    float heightPerPrice = 0;
    QRectF clientRect;

    [[nodiscard]] const QList<Row> &dataSource() const { return _dataSource; }
    // The rows as bars, read once when the rows are set or merged.
    [[nodiscard]] const QList<PriceBar> &bars() const { return _bars; }
    void setDataSource(const QList<Row> &rows)
    {
        _dataSource = rows;
        _bars = barsOfRows(rows);
    }
    // Rows whose bars the caller has already read.
    void setSeries(const QList<Row> &rows, const QList<PriceBar> &bars)
    {
        _dataSource = rows;
        _bars = bars;
    }

    [[nodiscard]] ui::ViewController *stockScreen() const { return _stockScreen; }
    void setStockScreen(ui::ViewController *vc) { _stockScreen = vc; }
    // The hosting screen's market type; A-share without one.
    [[nodiscard]] core::baseui::MarketType marketType() const;

    // Extremes of the visible window: (int)(clientRect.width / fKSize) rows ending
    // at the newest. With no rows: 0, 100000 and 0.
    struct Extremes {
        float maxPrice = 0;
        float minPrice = 100000;
        qint64 maxVolume = 0;
    };
    [[nodiscard]] Extremes getMaxPrice(bool withVolume = true) const;
    // The first row of the visible window.
    [[nodiscard]] int windowStart() const;

    // One candle of `row` at window index `index`; the vertical position follows
    // maxPrice and heightPerPrice only. Its wick and the sides of its body lie on the
    // middles of pixels (pixelCentre).
    [[nodiscard]] ChartCandle kLineShape(const QRectF &rect, float maxPrice, const Row &row, int index) const;
    [[nodiscard]] ChartCandle kLineShape(const QRectF &rect, float maxPrice, const PriceBar &bar, int index) const;
    // The outline and count − 1 dashed lines across `rect` (none for count ≤ 1). The outline
    // takes the caller's current stroke (its colour and width); the dashed lines are grey,
    // in the same width.
    [[nodiscard]] static ChartAxis axis(const QRectF &rect, int count, qreal dashLength, const QColor &outlineColor,
                                        qreal outlineWidth);
    [[nodiscard]] static ChartFrame outerBorder(const QRectF &rect);

    void drawKLine(QPainter &painter, const QRectF &rect, float maxPrice, const Row &row, int index) const;
    virtual void drawOuterBorder(QPainter &painter, const QRectF &rect);
    void drawAxis(QPainter &painter, const QRectF &rect, int count, qreal dashLength, const QColor &outlineColor,
                  qreal outlineWidth);

protected:
    QList<Row> _dataSource;
    QList<PriceBar> _bars;  // _dataSource read once, row for row

private:
    QPointer<ui::ViewController> _stockScreen;
};

} // namespace quotecharts
