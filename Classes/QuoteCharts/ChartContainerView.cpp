/*
 * Lays out a period bar over three charts and routes taps on the bar to show one chart with one
 * period. Before a visible chart is hidden, its refresh is ended. Candlestick periods are numbered
 * 1–4 for the minute picks and 6–8 for daily, weekly and monthly. Cursor signals from the charts
 * swap the bar for a read-out and publish whether a crosshair shows. Item indices mean different
 * periods for A-shares and other markets.
 */
#include "Classes/QuoteCharts/ChartContainerView.h"

#include "Classes/Component/DropDownMenu.h"
#include "Classes/Component/SegmentButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/QuoteCharts/CandleReadoutView.h"
#include "Classes/QuoteCharts/CandlestickChartView.h"
#include "Classes/QuoteCharts/FiveDayChartView.h"
#include "Classes/QuoteCharts/IntradayChartView.h"
#include "Classes/QuoteCharts/IntradayReadoutView.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ViewController.h"

namespace quotecharts {

namespace {

constexpr qreal kBarTop = 10;
// The bar scales with screen height from a 667-point design: on an 812-point screen it is 34 × 812
// / 667 ≈ 41.4.
constexpr qreal kBarDesignHeight = 34;
constexpr qreal kDesignScreenHeight = 667;
constexpr qreal kMenuAnchorFromRight = 90;
constexpr int kDaily = 6;
constexpr int kWeekly = 7;
constexpr int kMonthly = 8;
const QString kMinuteTitle = QStringLiteral("分钟");

using quotecharts::style::kAccent;
using quotecharts::style::kLabel;

} // namespace

ChartContainerView::ChartContainerView(const QRectF &frame, ui::ViewController *parentScreen, QWidget *parent)
    : core::baseui::BaseView(frame, parent)
    , _stockScreen(parentScreen)
{
    setBackgroundColor(quotecharts::style::kBackground);
    const qreal W = frame.width();
    const qreal H = frame.height();
    const qreal b = barHeight();
    segmentRect = QRectF(0, kBarTop, W, b);
    headDetailRect = segmentRect;
    // The candlestick rect starts right under the bar and ends one gap above the bottom. The
    // intraday rect starts one gap lower with the same height, so it reaches the bottom.
    kLineRect = QRectF(0, kBarTop + b, W, H - (kBarTop + b + kBarTop));
    mLineRect = QRectF(0, kBarTop + b + kBarTop, W, H - (kBarTop + b + kBarTop));

    buildSegmentView();
    _candleReadoutView = new CandleReadoutView(headDetailRect, this);
    _intradayReadoutView = new IntradayReadoutView(headDetailRect, this);
    _intradayReadoutView->setBackgroundColor(quotecharts::style::kBackground);
    _candlestickChartView = new CandlestickChartView(kLineRect, parentScreen, this);
    // _isIndex is still false here; setIsIndex passes the real value later.
    _candlestickChartView->setIsIndex(_isIndex);
    _intradayChartView = new IntradayChartView(mLineRect, parentScreen, this);
    _fiveDayChartView = new FiveDayChartView(mLineRect, this);

    // Only the intraday chart shows at first, matching item 0 being selected.
    _candleReadoutView->setHidden(true);
    _intradayReadoutView->setHidden(true);
    _candlestickChartView->setHidden(true);
    _fiveDayChartView->setHidden(true);
    // Must run after the charts and read-outs exist, since it subscribes to each.
    bindCursors();
}

qreal ChartContainerView::barHeight() const
{
    return ui::Screen::height() * kBarDesignHeight / kDesignScreenHeight;
}

core::baseui::MarketType ChartContainerView::marketType() const
{
    return core::baseui::marketTypeOf(_stockScreen);
}

QStringList ChartContainerView::periodTitles() const
{
    // A-shares get six items (adding five-day and the minute item at iMinKLine); other markets get
    // four, and tapItem remaps indices 1–3 for them.
    if (marketType() == core::baseui::MarketType::AShare)
        return {QStringLiteral("分时"), QStringLiteral("五日"), QStringLiteral("日K"), QStringLiteral("周K"),
                QStringLiteral("月K"), kMinuteTitle};
    return {QStringLiteral("分时"), QStringLiteral("日K"), QStringLiteral("周K"), QStringLiteral("月K")};
}

QStringList ChartContainerView::minuteTitles()
{
    return {QStringLiteral("5分钟"), QStringLiteral("15分钟"), QStringLiteral("30分钟"), QStringLiteral("60分钟")};
}

void ChartContainerView::buildSegmentView()
{
    _segmentView = component::SegmentedBarView::initUnderLineWithFrame(segmentRect, 0, periodTitles(), this);
    _segmentView->setBackgroundColor(quotecharts::style::kBackground);
    _segmentView->setUnderlineColor(kLabel);
    _segmentView->setIndicatorColor(kAccent);
    _segmentView->setTextColor(kLabel);
    // Item 0 starts as the selected item, in accent colour and bold.
    _segmentView->setTextColor(kAccent, 0);
    _segmentView->setTextFont(ui::Font::boldSystemFontOfSize(barHeight() / 2), 0);
    _disposables += _segmentView->selectedSignal().subscribe(reactive::guard(this, [this](component::SegmentButton *button) {
        if (button)
            tapItem(button->tag());
    }));
}

void ChartContainerView::bindCursors()
{
    // Each subscriber hides the period bar and shows its read-out while a crosshair is up, and
    // publishes the state. Intraday and five-day share one read-out. The QPointer skips a read-out
    // already destroyed.
    const auto follow = [this](QWidget *readout) {
        const QPointer<QWidget> bar(readout);
        return reactive::guard(this, [this, bar](bool shown) {
            _showCursor.set(shown);
            _segmentView->setHidden(shown);
            if (bar)
                bar->setHidden(!shown);
        });
    };
    _disposables += _candlestickChartView->showCursorValue().subscribe(follow(_candleReadoutView));
    _disposables += _intradayChartView->showCursorValue().subscribe(follow(_intradayReadoutView));
    _disposables += _fiveDayChartView->showCursorValue().subscribe(follow(_intradayReadoutView));

    _disposables += _candlestickChartView->touchMoveSignal().subscribe(reactive::guard(this, [this](const QJsonArray &row) {
        _candleReadoutView->setupViewWithDatas(row);
    }));
    _disposables += _intradayChartView->touchMoveSignal().subscribe(reactive::guard(this, [this](const QJsonArray &row) {
        _intradayReadoutView->setupViewWithDatas(row, IntradayReadoutView::Intraday);
    }));
    _disposables += _fiveDayChartView->touchMoveSignal().subscribe(reactive::guard(this, [this](const QJsonArray &row) {
        _intradayReadoutView->setupViewWithDatas(row, IntradayReadoutView::FiveDay);
    }));
}

void ChartContainerView::refreshDataWithCode(const QString &code)
{
    _sCode = code;
    // The candlestick chart takes precedence over intraday. Five-day is checked on its own.
    if (!_candlestickChartView->isHidden())
        _candlestickChartView->refreshDataWithCode(code, _currentKlineType, _sName);
    else if (!_intradayChartView->isHidden())
        _intradayChartView->refreshDataWithCode(code);
    if (!_fiveDayChartView->isHidden())
        _fiveDayChartView->refreshDataWithCode(code);
}

void ChartContainerView::refreshDataWithCode(const QString &code, const QString &name)
{
    // Kept for every later refresh: a period tap shows the candlesticks long after
    // the screen gave the name (an index's capital flow is asked for by name).
    _sName = name;
    refreshDataWithCode(code);
}

void ChartContainerView::endRefreshData()
{
    if (!_candlestickChartView->isHidden())
        _candlestickChartView->endRefreshData();
    if (!_intradayChartView->isHidden())
        _intradayChartView->endRefreshData();
    if (!_fiveDayChartView->isHidden())
        _fiveDayChartView->endRefreshData();
}

void ChartContainerView::stopRefreshData()
{
    // A chart already destroyed is a null QPointer and is skipped, as are hidden charts.
    for (AbstractChart *chart : {static_cast<AbstractChart *>(_candlestickChartView.data()),
                                 static_cast<AbstractChart *>(_intradayChartView.data()),
                                 static_cast<AbstractChart *>(_fiveDayChartView.data())}) {
        if (chart && !chart->chartView()->isHidden())
            chart->stopRefreshData();
    }
}

void ChartContainerView::setIsIndex(bool isIndex)
{
    _isIndex = isIndex;
    _candlestickChartView->setIsIndex(isIndex);
}

// A hidden chart is left alone. A visible one ends its refresh before being hidden.
void ChartContainerView::endIfVisible(QWidget *chart)
{
    if (chart->isHidden())
        return;
    if (chart == _candlestickChartView)
        _candlestickChartView->endRefreshData();
    else if (chart == _intradayChartView)
        _intradayChartView->endRefreshData();
    else if (chart == _fiveDayChartView)
        _fiveDayChartView->endRefreshData();
    chart->setHidden(true);
}

// s is the previous selection and t the tapped item. Leaving the minute item resets its title.
// Re-tapping the same other item does nothing. The minute item, tapped again while showing a
// picked minute title, falls through to reopen the menu.
void ChartContainerView::tapItem(int t)
{
    const int s = _segmentView->selectedIndex();
    const int m = iMinKLine;
    const bool aShare = marketType() == core::baseui::MarketType::AShare;
    _segmentView->setTextFont(ui::Font::boldSystemFontOfSize(barHeight() / 2), t);

    if (s == m && t != m) {
        _segmentView->setText(kMinuteTitle, m);
    } else if (t == s && t != m) {
        return;
    }
    if (t == m && _segmentView->getTextAtIndex(m) == kMinuteTitle) {
        // The menu decides; until a pick the selection stays where it was.
        _segmentView->setTextColor(kLabel, m);
        _segmentView->setIndicatorPosition(s);
    } else if (t != s) {
        _segmentView->setTextColor(kAccent, t);
        _segmentView->setTextColor(kLabel, s);
        _segmentView->setSelectedIndex(t);
    }

    switch (t) {
    case 0:
        _intradayChartView->setHidden(false);
        endIfVisible(_candlestickChartView);
        endIfVisible(_fiveDayChartView);
        refreshDataWithCode(_sCode);
        return;
    case 1:
        // Outside A-shares item 1 is the daily chart, not five-day.
        if (!aShare) {
            showKLine(kDaily);
            return;
        }
        endIfVisible(_candlestickChartView);
        endIfVisible(_intradayChartView);
        _fiveDayChartView->setHidden(false);
        refreshDataWithCode(_sCode);
        return;
    case 2:
        showKLine(aShare ? kDaily : kWeekly);
        return;
    case 3:
        showKLine(aShare ? kWeekly : kMonthly);
        return;
    case 4:
        // Other markets have only four items, so index 4 does nothing there.
        if (aShare)
            showKLine(kMonthly);
        return;
    case iMinKLine:
        if (aShare)
            openMinuteMenu();
        return;
    default:
        return;
    }
}

// The period is stored and the candlestick chart shown before the refresh, because
// refreshDataWithCode reads _currentKlineType and refreshes only visible charts.
void ChartContainerView::showKLine(int period)
{
    _currentKlineType = period;
    _candlestickChartView->setHidden(false);
    endIfVisible(_intradayChartView);
    endIfVisible(_fiveDayChartView);
    refreshDataWithCode(_sCode);
}

void ChartContainerView::openMinuteMenu()
{
    // Created once, anchored 90 from the right edge under the bar. Picks go to minuteChosen.
    if (!_dropMenu) {
        _dropMenu = new component::DropDownMenu(bounds(), minuteTitles(), this);
        _dropMenu->showMenuInView(this, QPointF(width() - kMenuAnchorFromRight, segmentRect.bottom()));
        _disposables += _dropMenu->buttonSelectedSignal().subscribe(reactive::guard(this, [this](int index) {
            minuteChosen(index);
        }));
    }
    if (_currentKlineType < 1 || _currentKlineType > 4) {
        // No minute period shows: any pick counts as a new choice.
        _dropMenu->setSelectedItemColor(kAccent);
        _dropMenu->setSelectedIndex(-1);
    }
    _dropMenu->setHidden(false);
    _dropMenu->raise();
}

// Pick 0–3 becomes period 1–4. The minute item takes the picked title and becomes selected, and
// the item that was selected loses its accent colour.
void ChartContainerView::minuteChosen(int index)
{
    const QStringList titles = minuteTitles();
    if (index < 0 || index >= titles.size())
        return;
    showKLine(index + 1);
    _segmentView->setText(titles.at(index), iMinKLine);
    _segmentView->setTextFont(ui::Font::boldSystemFontOfSize(barHeight() / 2), iMinKLine);
    _segmentView->setTextColor(kAccent, iMinKLine);
    if (_segmentView->selectedIndex() != iMinKLine) {
        _segmentView->setTextColor(kLabel, _segmentView->selectedIndex());
        _segmentView->setIndicatorPosition(iMinKLine);
        _segmentView->setSelectedIndex(iMinKLine);
    }
}

} // namespace quotecharts
