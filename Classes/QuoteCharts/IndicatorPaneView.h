#pragma once

#include "Classes/QuoteCharts/BaseChartView.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Error.h"

#include <QDate>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

namespace quotecharts {

// The scale a pane drawing publishes for its owner's labels: top, middle (absent in
// the volume and capital modes), bottom, and how to write them (0: large-number
// text, 2 or 3: that many decimals).
struct IndicatorScale {
    double maxIn = 0;
    std::optional<double> mid;
    double maxOut = 0;
    int count = 0;
    bool operator==(const IndicatorScale &) const = default;
};

// A bar of the pane: filled, or only outlined.
struct ChartBar {
    QRectF rect;
    QColor color;
    bool filled = false;
};

// Everything one pane drawing shows, as numbers.
struct IndicatorDrawing {
    ChartFrame border;
    QString message;  // shown alone, centred in messageRect
    QRectF messageRect;
    std::optional<ChartSegment> axisLine;  // the dashed middle or zero line
    QList<ChartBar> bars;
    QList<ChartSegment> segments;  // MACD bars; white lines of capital rows that net 0
    QList<ChartPolyline> lines;
    QList<ChartCandle> candles;
    std::optional<IndicatorScale> scale;
};

// The pane under the candlestick chart: volume bars, capital-flow bars, or one of
// MACD, KDJ, RSI and BOLL for the same window as the price area; the values come
// from the gateway, the pane only scales and draws them. Call redraw() after
// changing what it shows: it computes the drawing and publishes its scale.
class IndicatorPaneView : public BaseChartView {
    Q_OBJECT
public:
    enum LineType : int { Volume = 0, Capital = 2, MACD = 4, KDJ = 5, RSI = 6, BOLL = 7 };

    IndicatorPaneView(const QRectF &frame, QWidget *parent);

    int techLineType = Volume;
    // 0: per-bar capital rows in capitalRows; 1: the theme's 50 days from groupCapital().
    int techCapitalType = 0;
    bool shouldDrawCapital = true;
    bool isIndex = false;

    [[nodiscard]] float kSize() const { return _kSize; }
    void setKSize(float size);

    [[nodiscard]] const QList<Row> &capitalRows() const { return _capitalRows; }
    void setCapitalRows(const QList<Row> &rows) { _capitalRows = rows; }
    [[nodiscard]] const QList<QJsonObject> &techDataSource() const { return _techDataSource; }
    void setTechDataSource(const QList<QJsonObject> &rows) { _techDataSource = rows; }
    [[nodiscard]] const QList<qint64> &groupCapitalDatas() const { return _groupCapitalDatas; }
    // The theme's daily net capital flow that group mode draws: day "yyyy-MM-dd" → yuan
    // (positive for a net inflow); a missing day reads 0. Empty until set.
    void setGroupCapital(const QMap<QString, qint64> &byDay) { _groupCapital = byDay; }
    // The last day of the theme's 50 days; today's market day when not set.
    void setGroupEndDay(const QDate &day) { _groupEndDay = day; }

    // The group value of day i (0 the oldest); 0 for a day outside the 50.
    [[nodiscard]] qint64 getGroupDataAtIndex(int index) const;
    // For a stock, volume and capital flow swap; other modes stay.
    void changeTechLineType();
    // The theme's capital on the day of `seconds` or else on the nearest day before it that
    // has one; none once the search passes the first of the 50 days that group mode shows.
    [[nodiscard]] std::optional<qint64> getPreDataFromDate(qint64 seconds) const;
    // Over the indicator rows from `start`, the largest of each row's three values: the
    // largest such maximum above 0 (maxIn) and the lowest below 0 (maxOut); 0 for none.
    struct MacdExtremes {
        float maxIn = 0;
        float maxOut = 0;
        bool operator==(const MacdExtremes &) const = default;
    };
    [[nodiscard]] MacdExtremes getMaxMACD(int start) const;

    // What the current rows and mode draw. Group mode also rebuilds groupCapitalDatas.
    [[nodiscard]] IndicatorDrawing computeDrawing();
    // Computes the drawing, publishes its scale and repaints.
    void redraw();
    [[nodiscard]] const IndicatorDrawing &drawing() const { return _drawing; }

    [[nodiscard]] reactive::Signal<reactive::Unit> tapGestureSignal() const { return _tapGestureSignal.signal(); }
    [[nodiscard]] reactive::Signal<IndicatorScale> updateLabelSignal() const { return _updateLabelSignal.signal(); }

    void drawOuterBorder(QPainter &painter, const QRectF &rect) override;

protected:
    void paint(QPainter &painter) override;

private:
    void drawCapitalBars(IndicatorDrawing &d, int start);
    void drawTech(IndicatorDrawing &d, int start);
    void drawVolumeBars(IndicatorDrawing &d, int start);
    [[nodiscard]] qint64 capitalValue(const Row &row) const;
    void rebuildGroupCapital();
    // The strip to paint again going from one drawing to the next: none for all of it,
    // an empty rectangle when nothing changed.
    [[nodiscard]] std::optional<QRectF> changedStrip(const IndicatorDrawing &before, const IndicatorDrawing &after) const;

    float _kSize = 6;
    QList<Row> _capitalRows;
    QList<QJsonObject> _techDataSource;
    QMap<QString, qint64> _groupCapital;
    QList<qint64> _groupCapitalDatas;
    QDate _groupEndDay;
    double _heightPerCapital = 0;
    float _heightPerVolume = 0;
    IndicatorDrawing _drawing;
    reactive::Subject<reactive::Unit> _tapGestureSignal;
    reactive::Subject<IndicatorScale> _updateLabelSignal;
    reactive::CompositeDisposable _disposables;  // keep last: stops callbacks first
};

} // namespace quotecharts
