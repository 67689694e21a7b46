// The candlestick chart's touch side: the crosshair, pinch zoom of the bar pitch and
// the indicator and price-adjustment menus.
#include "Classes/QuoteCharts/CandlestickChartView.h"

#include "Classes/Component/DropDownMenu.h"
#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/QuoteCharts/IndicatorPaneView.h"
#include "Classes/QuoteCharts/MovingAverageBarView.h"
#include "Classes/QuoteCharts/QuoteChartsKLineStyle.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TouchTracker.h"
#include "Platform/UI/Window.h"

#include <QTimer>

namespace quotecharts {

namespace {

namespace kl = quotecharts::style::kline;

// Titles of the price-adjustment menu in menu order; a pick's index is stored in
// _currentDRKlineType and indexes this list again for the MA bar's button title.
const QStringList kDrTitles = {QStringLiteral("前复权"), QStringLiteral("后复权"), QStringLiteral("除权")};

} // namespace

// The position in this list is the indicator index: it is stored in _currentTechType, compared
// with Volume and Capital in updateTechIndicatorWithIndex, and changeTechIndicator cycles through
// it modulo its six entries.
const QStringList &CandlestickChartView::techTitles()
{
    static const QStringList titles = {QStringLiteral("成交量"), QStringLiteral("资金流向"), QStringLiteral("MACD"),
                                       QStringLiteral("KDJ"),    QStringLiteral("RSI"),      QStringLiteral("BOLL")};
    return titles;
}

// Began arms pinch zoom and, for one finger inside the plot with bars present, shows the crosshair
// at the touch. Moved follows only a crosshair already shown. Ended and Cancelled always hide it
// and restore the indicator button's text.
void CandlestickChartView::handleTouch(const ui::Touch &touch)
{
    switch (touch.phase) {
    case ui::Touch::Phase::Began:
        // Every new touch re-arms zoom, so the first pinch step of a gesture is taken even if the
        // zoom timer has not fired yet.
        _bShouldZoom = true;
        // A chart without bars has nothing to point at.
        if (touch.touchCount == 1 && clientRect.contains(touch.point) && !_series.rows().isEmpty()) {
            _crosshair.setShown(true);
            showCursor(true);
            setCursorPosition(touch.point);
        }
        break;
    case ui::Touch::Phase::Moved:
        if (touch.touchCount == 1 && isShowCursor() && clientRect.contains(touch.point))
            setCursorPosition(touch.point);
        break;
    case ui::Touch::Phase::Ended:
    case ui::Touch::Phase::Cancelled:
        _crosshair.setShown(false);
        showCursor(false);
        updateTechButtonText();
        break;
    }
}

// The time axis shows either the two range times or the one cursor time, never both, so the start
// and end labels take the opposite state.
void CandlestickChartView::showCursor(bool show)
{
    _crosshairView->setLinesHidden(!show);
    _currentTimeLabel->setHidden(!show);
    _startTimeLabel->setHidden(show);
    _endTimeLabel->setHidden(show);
}

void CandlestickChartView::setCursorPosition(const QPointF &point)
{
    const int count = int(_series.rows().size());
    if (count == 0 || fKSize <= 0)
        return;
    // The plot shows the last _iKLineCanShowCount bars, so start is the index of the first one
    // shown. With 100 bars and 60 that fit, start is 40, and a touch 3.5 pitches right of the
    // plot's left edge picks bar 43.
    const int start = count > _iKLineCanShowCount ? count - _iKLineCanShowCount : 0;
    int index = int((point.x() - clientRect.x()) / fKSize) + start;
    // A touch past the last bar, including the empty right side when fewer bars than fit, is
    // clamped to the last bar. The max below keeps the index from going negative.
    if (index >= count)
        index = count - 1;
    index = std::max(index, 0);
    // cursorRow appends the reference price. The row published here is what the crosshair's
    // subscribers receive.
    const Row row = _series.cursorRow(index);
    _cursor.index = index;
    _cursor.row = row;
    _crosshair.publish(row);
    updateTechButtonTextAtIndex(index);
    // Average rows can trail the bars, so the MA bar is updated only when this bar has one.
    if (index < _series.averageRows().size())
        _maLabelView->setupViewWithDatas(_series.averageRows().at(index));
    _currentTimeLabel->setText(getTimeAtIndex(index));
    // This is the centre of the bar's slot, (index − start + 0.5) pitches from the left. With
    // index − start = 3 and fKSize 8, the line is at x + 28.
    _cursor.verticalX = clientRect.x() + (2 * (index - start) + 1) * fKSize * 0.5;
    const PriceScale scale = priceScale();
    // The close (column 4) is mapped through the price scale: scale.top sits at the plot's top,
    // and y grows by perPrice for each unit of price below it.
    _cursor.horizontalY = clientRect.y() + (scale.top - core::baseui::getDoubleAtIndex(_series.rows().at(index), 4)) * scale.perPrice;
    _crosshairView->moveLine(CrosshairView::Vertical, _cursor.verticalX);
    _crosshairView->moveLine(CrosshairView::Horizontal, _cursor.horizontalY);
    // The time under the line is framed only as wide as its text, so that a move repaints
    // two small rectangles and not a strip as wide as the plot. The frame stays narrower than
    // the plot by a whole number of pixels on each side: the centred text keeps its pixels.
    const QRectF label = _currentTimeLabel->frame();
    const qreal full = clientRect.width();
    const qreal needed = _currentTimeLabel->sizeThatFits(QSizeF(full, label.height())).width() + 2;
    // With full 300 and needed 81, floor(219 / 2) = 109 is trimmed from each side, giving a width
    // of 82. Text wider than the plot gets the full width.
    const qreal width = full - 2 * std::floor(std::max<qreal>(0, full - needed) / 2);
    _currentTimeLabel->setFrame(_cursor.verticalX - width / 2, label.y(), width, label.height());
}

// Each arm allows one step. The flag is cleared and the timer restarted, and zoomTimer or a new
// touch re-arms it. Scale above 1 widens the pitch by kKSizeStep, and anything else, including
// exactly 1, narrows it. Both are clamped to [kLeastKSize, kMostKSize].
void CandlestickChartView::pinchGesture(qreal scale)
{
    if (!_bShouldZoom)
        return;
    _bShouldZoom = false;
    _zoomTimer->start();
    if (scale > 1)
        fKSize = fKSize < kl::kMostKSize ? std::min(kl::kMostKSize, fKSize + kl::kKSizeStep) : kl::kMostKSize;
    else
        fKSize = fKSize > kl::kLeastKSize ? std::max(kl::kLeastKSize, fKSize - kl::kKSizeStep) : kl::kLeastKSize;
    // The indicator pane takes the same pitch so its bars line up under the candles.
    _techLineView->setKSize(fKSize);
    _techLineView->redraw();
    redraw();
}

void CandlestickChartView::zoomTimer()
{
    _bShouldZoom = true;
}

void CandlestickChartView::changeTechIndicator()
{
    if (!isAShare())
        return;
    // The menu reports the new index, which switches the indicator once.
    techDropMenu()->setSelectedIndex((_currentTechType + 1) % int(techTitles().size()));
}

// Out-of-range indices are ignored. The cancel uses the indicator being left, so it must run
// before _currentTechType is reassigned. Only Volume and Capital change the pane's line type here;
// every index then asks for its values through getTechValue.
void CandlestickChartView::updateTechIndicatorWithIndex(int index)
{
    if (index < 0 || index >= techTitles().size())
        return;
    _viewModel.cancelWithQid(ChartFeedRequests::techIndicatorRequestId(_currentTechType));
    setTechButtonTitle(techTitles().at(index));
    _currentTechType = index;
    if (index == Volume) {
        _techLineView->techLineType = IndicatorPaneView::Volume;
        _techLineView->redraw();
        updateTechButtonText();
    } else if (index == Capital) {
        _techLineView->techLineType = IndicatorPaneView::Capital;
        _techLineView->redraw();
        updateTechButtonText();
    }
    getTechValue();
}

void CandlestickChartView::setTechButtonTitle(const QString &title)
{
    if (_techButton)
        _techButton->setTitle(title);
}

// Built once, on the key window (or this chart's window) so it can overlay outside the chart, and
// left hidden until showTechButton. The current indicator is selected before the subscription
// exists, so that setup never reaches updateTechIndicatorWithIndex.
component::DropDownMenu *CandlestickChartView::techDropMenu()
{
    if (_techDropMenu)
        return _techDropMenu;
    QWidget *window = ui::Application::sharedApplication().keyWindow();
    if (!window)
        window = this->window();
    _techDropMenu = new component::DropDownMenu(ui::Screen::bounds(), techTitles());
    _techDropMenu->setArrowOrientation(component::DropDownMenu::ArrowAtBottom);
    _techDropMenu->setArrowPosition(kl::kMenuArrowX);
    _techDropMenu->showMenuInView(window, QPointF(kl::kLeftMargin, clientRect.bottom() + kl::kMenuGap));
    _techDropMenu->setSelectedIndex(-1);
    _techDropMenu->setSelectedIndex(_currentTechType);
    _techDropMenu->setHidden(true);
    _disposables += _techDropMenu->buttonSelectedSignal().subscribe([this](int i) { updateTechIndicatorWithIndex(i); });
    return _techDropMenu;
}

// Repositioned on every show, because the chart's place in the window changes as it scrolls.
// Without a tech button, the empty rect anchors the menu near the window's top.
void CandlestickChartView::showTechButton()
{
    component::DropDownMenu *menu = techDropMenu();
    QWidget *window = menu->parentWidget();
    const QRectF chart = convertRect(bounds(), window);
    const QRectF button = _techButton ? _techButton->convertRect(_techButton->bounds(), window) : QRectF();
    // A chart scrolled above the window's top opens the menu below the button.
    if (chart.y() < 0) {
        menu->setArrowOrientation(component::DropDownMenu::ArrowOnTop);
        menu->setShowPoint(QPointF(kl::kLeftMargin, button.bottom() + kl::kMenuGap));
    } else {
        menu->setArrowOrientation(component::DropDownMenu::ArrowAtBottom);
        menu->setShowPoint(QPointF(kl::kLeftMargin, button.top() - kl::kMenuGap));
    }
    menu->setNeedsDisplay();
    menu->setHidden(false);
    menu->raise();
}

component::DropDownMenu *CandlestickChartView::dropMenu()
{
    if (_dropMenu)
        return _dropMenu;
    // Made once as a child of this chart, under the MA bar. The initial selection precedes the
    // subscription, so only user picks store the adjustment type, retitle the button and reload
    // the current code and period.
    _dropMenu = new component::DropDownMenu(bounds(), kDrTitles, this);
    _dropMenu->setArrowPosition(kl::kMenuArrowX);
    _dropMenu->setSelectedIndex(-1);
    _dropMenu->setSelectedIndex(_currentDRKlineType);
    _dropMenu->showMenuInView(this, QPointF(kl::kLeftMargin, _maLabelView->frame().bottom()));
    _disposables += _dropMenu->buttonSelectedSignal().subscribe([this](int i) {
        _currentDRKlineType = i;
        _maLabelView->setDRButtonTitle(kDrTitles.at(i));
        refreshDataWithCode(_sCode, _currentKLineType);
    });
    return _dropMenu;
}

void CandlestickChartView::showDrButtons()
{
    component::DropDownMenu *menu = dropMenu();
    menu->setHidden(false);
    menu->raise();
}

} // namespace quotecharts
