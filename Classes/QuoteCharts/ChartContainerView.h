#pragma once

#include "Classes/Core/BaseUI/BaseView.h"
#include "Classes/Core/BaseUI/MarketType.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Variable.h"

#include <QPointer>
#include <QStringList>

#include "Classes/Component/DropDownMenu.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/QuoteCharts/CandleReadoutView.h"
#include "Classes/QuoteCharts/CandlestickChartView.h"
#include "Classes/QuoteCharts/FiveDayChartView.h"
#include "Classes/QuoteCharts/IntradayChartView.h"
#include "Classes/QuoteCharts/IntradayReadoutView.h"
#include "Platform/UI/ViewController.h"

namespace quotecharts {

// The chart area of the stock and index screens: a period bar over one of three
// charts (intraday, five-day, candlestick), a minute menu, and the read-out bars
// that take the bar's place while a crosshair is shown. It decides which chart
// shows with which period, hands the code on, and ends a chart before hiding it.
//
// The hosting screen gives the market type (core::baseui::marketTypeOf); the index screen
// passes none, which reads as A-share.
class ChartContainerView : public core::baseui::BaseView {
    Q_OBJECT
public:
    static constexpr int iMinKLine = 5;

    ChartContainerView(const QRectF &frame, ui::ViewController *parentScreen, QWidget *parent);

    // Refreshes the chart on show for `code`; the candlestick chart also gets the name
    // that the last call with a name gave (none before one).
    void refreshDataWithCode(const QString &code);
    void refreshDataWithCode(const QString &code, const QString &name);
    void endRefreshData();
    // Stops the shown charts' requests and subscriptions and keeps what they show.
    void stopRefreshData();
    void setIsIndex(bool isIndex);
    [[nodiscard]] bool isIndex() const { return _isIndex; }

    // True while a hosted chart shows its crosshair: the current value, then changes.
    [[nodiscard]] reactive::Signal<bool> showCursorValue() const { return _showCursor.value(); }
    [[nodiscard]] bool showCursor() const { return _showCursor.current(); }

    [[nodiscard]] int currentKlineType() const { return _currentKlineType; }
    [[nodiscard]] QString sCode() const { return _sCode; }
    [[nodiscard]] QString sName() const { return _sName; }
    [[nodiscard]] core::baseui::MarketType marketType() const;
    [[nodiscard]] QStringList periodTitles() const;
    [[nodiscard]] static QStringList minuteTitles();

    QRectF kLineRect;
    QRectF mLineRect;
    QRectF headDetailRect;
    QRectF segmentRect;

    [[nodiscard]] component::SegmentedBarView *segmentView() const { return _segmentView; }
    [[nodiscard]] IntradayChartView *intradayChartView() const { return _intradayChartView; }
    [[nodiscard]] CandlestickChartView *candlestickChartView() const { return _candlestickChartView; }
    [[nodiscard]] FiveDayChartView *fiveDayChartView() const { return _fiveDayChartView; }
    [[nodiscard]] CandleReadoutView *candleReadoutView() const { return _candleReadoutView; }
    [[nodiscard]] IntradayReadoutView *intradayReadoutView() const { return _intradayReadoutView; }
    // The minute menu; null until first opened.
    [[nodiscard]] component::DropDownMenu *dropMenu() const { return _dropMenu; }

    // What a tap on item `index` of the period bar does, and a pick in the minute menu.
    void tapItem(int index);
    void minuteChosen(int index);

private:
    void buildSegmentView();
    void bindCursors();
    void showKLine(int period);
    void openMinuteMenu();
    void endIfVisible(QWidget *chart);
    [[nodiscard]] qreal barHeight() const;

    QPointer<ui::ViewController> _stockScreen;
    bool _isIndex = false;
    int _currentKlineType = 0;
    QString _sCode;
    QString _sName;
    QPointer<component::SegmentedBarView> _segmentView;
    QPointer<IntradayChartView> _intradayChartView;
    QPointer<CandlestickChartView> _candlestickChartView;
    QPointer<FiveDayChartView> _fiveDayChartView;
    QPointer<CandleReadoutView> _candleReadoutView;
    QPointer<IntradayReadoutView> _intradayReadoutView;
    QPointer<component::DropDownMenu> _dropMenu;
    reactive::Variable<bool> _showCursor{false};
    reactive::CompositeDisposable _disposables; // keep last: stops callbacks first
};

} // namespace quotecharts
