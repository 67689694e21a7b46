#pragma once

#include "Classes/Core/BaseUI/BaseView.h"
#include "Classes/QuoteCharts/ChartDrawing.h"
#include "Classes/QuoteCharts/AbstractChart.h"
#include "Classes/QuoteCharts/QuoteChart.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/Reactive/Variable.h"

#include <QPointer>

#include "Platform/UI/Label.h"
#include "Platform/UI/TouchTracker.h"

namespace quotecharts {

// What one drawing pass of the five-day chart draws.
struct FiveDayDrawing {
    QList<ChartFrame> borders;
    QList<ChartSegment> grid;
    bool hasRows = false;
    float deviation = 0;       // D
    qint64 maxVolume = 0;      // Vmax
    float heightPerPrice = 0;
    int firstSlot = 0;         // the day slot the data start in
    QList<ChartPolyline> meanLines;   // one per day, in order
    QList<ChartPolyline> closeLines;
    QList<ChartSegment> volumeBars;
    // Label texts and colours, top to bottom.
    QStringList priceTexts;
    QStringList percentTexts;
    QList<QColor> scaleColors;
    QStringList volumeTexts;
};

// The five-day minute chart ("五日"): up to five trading days of one-minute candles
// side by side, each day with its close line, its running mean and volume bars;
// price, percentage, volume and date labels; a crosshair that publishes the
// touched minute.
class FiveDayChartView : public core::baseui::BaseView, public QuoteChart<AbstractCodeChart> {
    Q_OBJECT
public:
    using Row = QJsonArray;
    static constexpr int lineCount = 1200;
    static constexpr int kMinutesPerDay = 240;
    static constexpr int kDays = 5;
    static constexpr int kPriceLabelTag = 15535;
    static constexpr int kPercentLabelTag = 25535;
    static constexpr int kVolumeLabelTag = 35535;
    static constexpr int kDateLabelTag = 45535;

    FiveDayChartView(const QRectF &frame, QWidget *parent);
    ~FiveDayChartView() override;

    // Asks for the daily rows of the last five days; their minutes follow (step 1 below).
    // Only replies for `code` reach the two steps.
    void refreshDataWithCode(const QString &code) override;
    void endRefreshData() override;
    void bindSubscribers() override;
    void dispose() override;
    // Every price, percentage, volume and date label back to "--".
    void resetLabels() override;
    // The lines at the minute under the point's x, the row of that minute published with
    // its change from the previous close.
    void setCursorPosition(const QPointF &point) override;

    // Step 1: the daily reply (the whole reply; only "Qid" 31 is read).
    void refreshDailyReply(const QJsonObject &reply);
    // Step 2: the one-minute reply ("JsonTbl").
    void refreshMinuteReply(const QJsonValue &jsonTbl);
    // Sets the date labels from the daily rows.
    void refreshTimeLabel(const QList<Row> &days);
    // Appends the rows of a security record (element 1, "data") and redraws; a single row of
    // the held last row's time takes that row's place.
    void refreshView(const QJsonArray &record);
    // One bar per row across `rect`, (width − 1) / 1200 apart, from its bottom up to
    // volume / mx of its height: red when the close is not below the open, else cyan.
    // None when mx is not above 0.
    [[nodiscard]] static QList<ChartSegment> volumeShapes(const QRectF &rect, qint64 mx, const QList<Row> &datas);
    static void drawVolume(QPainter &painter, const QRectF &rect, qint64 mx, const QList<Row> &datas);

    // "yyyyMMdd-HHmmss-sss-8" of t + 8 s in UTC: the vendor's begin time.
    [[nodiscard]] static QString beginTimeText(qint64 seconds);

    void recompute();
    [[nodiscard]] FiveDayDrawing computeDrawing() const;
    [[nodiscard]] const FiveDayDrawing &drawing() const { return _drawing; }

    [[nodiscard]] const QList<Row> &dataSource() const { return _dataSource; }
    void setDataSource(const QList<Row> &rows) { _dataSource = rows; }
    [[nodiscard]] float lastClosePrice() const { return _lastClosePrice; }
    void setLastClosePrice(float close) { _lastClosePrice = close; }
    [[nodiscard]] QRectF MinuteRect() const { return _MinuteRect; }
    [[nodiscard]] QRectF VolRect() const { return _VolRect; }
    [[nodiscard]] ui::Label *labelWithTag(int tag) const;

protected:
    void paint(QPainter &painter) override;

private:
    void addLeftPriceAndRightChangeLabels();
    void addVolumeLabels();
    void addTimeLabels();
    void applyLabels(const FiveDayDrawing &drawing);
    void touch(const ui::Touch &touch);

    QString _sCode;
    QList<Row> _dataSource;
    QList<Row> _fiveDaysKlineDatas;
    float _lastClosePrice = 0;
    QRectF _MinuteRect;
    QRectF _VolRect;
    FiveDayDrawing _drawing;

    reactive::SerialDisposable _fiveDaysKLineDispose;
    reactive::SerialDisposable _fiveDaysMLineDispose;
    reactive::CompositeDisposable _disposables; // keep last: stops callbacks first
};

} // namespace quotecharts
