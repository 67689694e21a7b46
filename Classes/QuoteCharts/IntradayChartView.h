#pragma once

#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/QuoteCharts/BaseChartView.h"
#include "Classes/QuoteCharts/AbstractChart.h"
#include "Classes/QuoteCharts/QuoteChart.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/Reactive/Variable.h"

#include <QPointer>

#include "Classes/QuoteCharts/OrderBookView.h"
#include "Classes/QuoteCharts/TradeTicksView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TouchTracker.h"

namespace quotecharts {

// What one drawing pass of the intraday chart draws.
struct IntradayDrawing {
    bool drawn = false;              // false: black only
    QList<ChartFrame> borders;       // price and volume areas
    std::optional<ChartFrame> panelOutline;
    QList<ChartSegment> grid;
    float deviation = 0;             // D: the largest distance of a price from the previous close
    qint64 totalVolume = 0;          // shares
    qint64 maxVolume = 0;            // V
    float heightForPrice = 0;
    ChartPolyline averageLine;
    ChartPolyline priceLine;
    QList<ChartSegment> volumeBars;
};

// The one-day minute chart ("分时"): price and average lines over a grid whose
// middle line is the previous close, volume bars, scale labels, the day's volume, a
// crosshair that publishes the touched minute, and on A-shares the order book or
// the trade ticks beside it.
class IntradayChartView : public BaseChartView, public QuoteChart<AbstractCodeChart> {
    Q_OBJECT
public:
    static constexpr int lineCount = 241;
    static constexpr qreal kSidePanelWidth = 120;

    IntradayChartView(const QRectF &frame, ui::ViewController *parentScreen, QWidget *parent);
    ~IntradayChartView() override;

    // The chart protocol.
    void refreshDataWithCode(const QString &code) override;
    void endRefreshData() override;
    void bindSubscribers() override;
    void dispose() override;
    void resetLabels() override;
    void setCursorPosition(const QPointF &point) override;

    // Reply handling: the minute record R, the tick record, the order-book records.
    void refreshView(const QJsonArray &record);
    void refreshTradeTicksView(const QJsonArray &record);
    void refreshTradeTicksView();
    void refreshFiveRangeView(const QList<core::realtime::StockQuoteRecord> &records);

    // Recomputes the drawing data (and the label texts) from the rows and schedules
    // a repaint.
    void recompute();
    [[nodiscard]] IntradayDrawing computeDrawing() const;
    [[nodiscard]] const IntradayDrawing &drawing() const { return _drawing; }

    [[nodiscard]] bool isAShare() const { return marketType() == core::baseui::MarketType::AShare; }
    [[nodiscard]] int JiHeJingJiaDianShu() const { return _JiHeJingJiaDianShu; }
    [[nodiscard]] float lastClosePrice() const { return _lastClosePrice; }
    [[nodiscard]] const QList<Row> &tradeTicks() const { return _tradeTicks; }
    [[nodiscard]] QRectF MinuteRect() const { return _MinuteRect; }
    [[nodiscard]] QRectF VolRect() const { return _VolRect; }
    [[nodiscard]] QRectF RightDataRect() const { return _RightDataRect; }
    [[nodiscard]] QString sCode() const { return _sCode; }

    [[nodiscard]] ui::Label *turnoverLabel() const { return _turnoverLabel; }
    // Highest price, previous close, lowest price, highest and lowest percentage.
    [[nodiscard]] QList<ui::Label *> scaleLabels() const;
    [[nodiscard]] QList<ui::Label *> timeLabels() const;
    [[nodiscard]] OrderBookView *fiveRangeView() const { return _fiveRangeView; }
    [[nodiscard]] TradeTicksView *tradeTicksView() const { return _tradeTicksView; }

protected:
    void paint(QPainter &painter) override;

private:
    void mainFrameSetting();
    void addTimeLabels();
    void addPriceAndAmplitudeLabels();
    void applyLabels(const IntradayDrawing &drawing);
    void touch(const ui::Touch &touch);

    QString _sCode;
    int _JiHeJingJiaDianShu = -1;
    float _lastClosePrice = -1;
    // A minute header has come since the last refresh or end: until then nothing is drawn.
    bool _hasHeader = false;
    QList<Row> _tradeTicks;
    QList<core::realtime::StockQuoteRecord> _fiveRangeData;
    QRectF _mainRect;
    QRectF _MinuteRect;
    QRectF _VolRect;
    QRectF _RightDataRect;
    IntradayDrawing _drawing;

    QPointer<ui::Label> _turnoverLabel;
    QPointer<ui::Label> _startTimeLabel;
    QPointer<ui::Label> _middleTimeLabel;
    QPointer<ui::Label> _endTimeLabel;
    QPointer<ui::Label> _highestPriceLabel;
    QPointer<ui::Label> _lastClosePriceLabel;
    QPointer<ui::Label> _lowestPriceLabel;
    QPointer<ui::Label> _highestAmplitudeLabel;
    QPointer<ui::Label> _lowestAmplitudeLabel;
    QPointer<TradeTicksView> _tradeTicksView;
    QPointer<OrderBookView> _fiveRangeView;

    reactive::SerialDisposable _quoteMinDispose;
    reactive::SerialDisposable _quoteTickDispose;
    reactive::SerialDisposable _fiveRangeDispose;
    reactive::CompositeDisposable _disposables; // keep last: stops callbacks first
};

} // namespace quotecharts
