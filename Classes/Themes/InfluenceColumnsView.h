#pragma once

#include "Classes/Core/BaseUI/BaseView.h"
#include "Classes/QuoteCharts/CrosshairView.h"
#include "Classes/Core/Models/InfluenceRecord.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Variable.h"

#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>

class QTimer;

namespace ui {
class Label;
class TouchTracker;
class View;
}

namespace themes { // namespace ui

// A 30-day influence series as columns with a value axis, a yellow line through the
// column tops and dates under the plot. Type 0: the influence columns alone. Type 1: a
// second plot of each day's big-order net capital flow, titles, and a crosshair that
// reads out one day (a touch shows it, lifting leaves it 5 s, a touch within them hides
// it). Everything drawn is computed first (the getters below) and then painted.
//
// "Today" is the Beijing midnight of today's market day, taken once at creation; the
// slots are market days from today backwards (slot 29 is today), whatever the points'
// own dates.
class InfluenceColumnsView : public core::baseui::BaseView {
    Q_OBJECT
public:
    // Day midnight in milliseconds since 1970, as "%lld" text, to [unused, inflow, outflow].
    using CapitalMap = QHash<QString, QJsonArray>;

    static constexpr int kDays = 30;
    static constexpr double kDayLength = 86400;
    static constexpr int kCrosshairMs = 5000;
    static constexpr int kPowerLabelTag = 323232;
    static constexpr int kCapitalLabelTag = 424242;

    // One bar of the capital plot, or a zero line (a width-only rectangle) for no flow.
    struct CapitalBar {
        QRectF rect;
        QColor color;
        bool zeroLine = false;
    };
    struct DateText {
        QString text;
        QRectF rect;
    };

    explicit InfluenceColumnsView(const QRectF &frame, int chartType = 0, QWidget *parent = nullptr);
    ~InfluenceColumnsView() override;

    [[nodiscard]] int chartType() const { return _chartType; }

    void refreshViewWithDatas(const QList<core::models::InfluenceRecord> &datas);
    void refreshCapitalChartWithDatas(const CapitalMap &map);

    [[nodiscard]] QRectF getPowerRect() const { return _powerRect; }
    [[nodiscard]] QRectF capitalRect() const { return _capitalRect; }
    [[nodiscard]] const QList<core::models::InfluenceRecord> &dataSource() const { return _dataSource; }
    [[nodiscard]] const CapitalMap &mapCapitalData() const { return _mapCapitalData; }
    [[nodiscard]] double columnWidth() const { return _columnWidth; }
    [[nodiscard]] float axisMaximum() const { return _axisMaximum; }
    [[nodiscard]] double heightPerPowerUnit() const { return _heightPerPower; }
    [[nodiscard]] double heightPerCapitalUnit() const { return _heightPerCapital; }
    [[nodiscard]] qint64 largestInflow() const { return _maxInflow; }
    [[nodiscard]] qint64 largestOutflow() const { return _maxOutflow; }
    [[nodiscard]] double today() const { return _today; }

    // Axis labels top to bottom (tags 323232 + i and 424242 + i).
    [[nodiscard]] QList<ui::Label *> powerAxisLabels() const;
    [[nodiscard]] QList<ui::Label *> capitalAxisLabels() const;
    // What the next redraw paints.
    [[nodiscard]] QList<QRectF> columnRects() const;
    [[nodiscard]] QList<QPointF> columnTops() const;
    [[nodiscard]] QList<CapitalBar> capitalBars() const;
    [[nodiscard]] QList<DateText> dateTexts() const;
    // Type 1: the titles painted in the two plots.
    [[nodiscard]] QList<DateText> plotTitles() const;
    // "周六", "周日" or "MM/dd" of the day of a slot.
    [[nodiscard]] QString dayTextOfSlot(int slot) const;

    // Type 1: becomes the background of the date read-out; type 0: no effect. The chart's
    // own backdrop is always painted (40,40,40).
    void setBackgroundColor(const QColor &color);

    // Type 1 crosshair. `showCursor` is YES from the touch that shows it until that touch
    // ends; observe its changes through showCursorChanges().
    [[nodiscard]] bool showCursor() const { return _showCursor.current(); }
    [[nodiscard]] reactive::Signal<bool> showCursorChanges() const { return _showCursor.changes(); }
    void setShowCursorVisible(bool show);
    void setCursorPosition(const QPointF &point);
    void hideCursor();
    [[nodiscard]] QTimer *crosshairTimer() const { return _timer; }
    [[nodiscard]] ui::TouchTracker *touchTracker() const { return _tracker; }

    [[nodiscard]] ui::Label *powerNameLabel() const { return _powerNameLabel; }
    [[nodiscard]] ui::Label *mainTitleLabel() const { return _mainTitleLabel; }
    [[nodiscard]] ui::Label *powerTitleLabel() const { return _powerTitleLabel; }
    [[nodiscard]] ui::Label *capitalTitleLabel() const { return _capitalTitleLabel; }
    [[nodiscard]] ui::Label *curTimeLabel() const { return _curTimeLabel; }
    [[nodiscard]] const quotecharts::CrosshairLine *cursorVerLine() const { return _crosshairView->line(quotecharts::CrosshairView::Vertical); }
    [[nodiscard]] quotecharts::CrosshairView *crosshairView() const { return _crosshairView; }

    // The axis top for a series: 10 % above the whole ten percent below its largest value.
    [[nodiscard]] static float axisMaximumOf(const QList<core::models::InfluenceRecord> &datas);
    // Net flow of a day (inflow - outflow), 0 without an entry.
    [[nodiscard]] qint64 netOfDay(double daySeconds, bool *found = nullptr) const;

protected:
    void paint(QPainter &painter) override;
    void layoutSubviews() override;

private:
    void buildSubviews();
    void onTouch(int phase, const QPointF &point);
    [[nodiscard]] bool inPlots(const QPointF &point) const;
    [[nodiscard]] double slotX(int slot) const { return _powerRect.x() + (2 * slot + 1) * _columnWidth; }
    [[nodiscard]] double daySeconds(int slot) const { return _today - (kDays - 1 - slot) * kDayLength; }

    int _chartType = 0;
    QList<core::models::InfluenceRecord> _dataSource;
    CapitalMap _mapCapitalData;
    QRectF _powerRect;
    QRectF _capitalRect;
    double _columnWidth = 0;
    float _axisMaximum = 0;
    double _heightPerPower = 0;
    double _heightPerCapital = 0;
    qint64 _maxInflow = 0;
    qint64 _maxOutflow = 0;
    double _today = 0;
    reactive::Variable<bool> _showCursor{false};
    QPointer<ui::Label> _powerNameLabel;
    QPointer<ui::Label> _mainTitleLabel;
    QPointer<ui::Label> _powerTitleLabel;
    QPointer<ui::Label> _capitalTitleLabel;
    QPointer<ui::Label> _curTimeLabel;
    QPointer<quotecharts::CrosshairView> _crosshairView;
    QList<QPointer<ui::Label>> _powerAxis;
    QList<QPointer<ui::Label>> _capitalAxis;
    QTimer *_timer = nullptr;
    ui::TouchTracker *_tracker = nullptr;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace themes
