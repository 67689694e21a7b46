#pragma once

#include "Classes/QuoteCharts/QVNBaseLineView.h"
#include "Classes/QuoteCharts/QVNChartProtocol.h"

// The candlestick read-out bar's place over the container's period bar. For now it
// keeps the last row it was given and shows nothing.
class QVNHeadDetailView : public QVNBaseLineView, public QVNChartReadout {
    Q_OBJECT
public:
    QVNHeadDetailView(const QRectF &frame, QWidget *parent);

    [[nodiscard]] ui::View *readoutView() override { return this; }
    void setupViewWithDatas(const QJsonArray &row) override { _row = row; }
    [[nodiscard]] QJsonArray row() const { return _row; }

private:
    QJsonArray _row;
};
