// The candlestick chart's drawing data, its paint pass, and the touch side: the
// crosshair, pinch zoom of the bar pitch and the two menus.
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

#include <QPainter>
#include <QTimer>

#include <cmath>
#include <limits>

namespace charts {

namespace {

namespace st = charts::style;
namespace kl = charts::style::kline;

const QStringList kTechTitles = {QStringLiteral("成交量"), QStringLiteral("资金流向"), QStringLiteral("MACD"),
                                 QStringLiteral("KDJ"),    QStringLiteral("RSI"),      QStringLiteral("BOLL")};
const QStringList kDrTitles = {QStringLiteral("前复权"), QStringLiteral("后复权"), QStringLiteral("除权")};
const QColor kAverageColors[] = {st::kMa5, st::kMa10, st::kMa20, st::kMa30};

} // namespace

CandlestickDrawing CandlestickChartView::computeDrawing()
{
    CandlestickDrawing d;
    const QRectF r = clientRect;
    d.border = outerBorder(r);
    d.grid.outline = ChartFrame{QRectF(std::floor(r.x()) - 0.5, std::floor(r.y()) + 0.5, r.width(),
                                       std::floor(r.height()) - 1),
                                st::kBorder, st::kBorderWidth};
    for (int i = 1; i < kl::kPriceRows; ++i) {
        const qreal y = std::floor(r.y() + r.height() * i / kl::kPriceRows) + 0.5;
        d.grid.lines.append(ChartSegment{QLineF(r.x(), y, r.right(), y), st::kBorder, st::kBorderWidth, st::kDash});
    }
    _iKLineCanShowCount = fKSize > 0 ? int(r.width() / fKSize) : 0;
    const int start = windowStart();
    if (_dataSource.isEmpty())
        return d;

    const Extremes e = getMaxPrice();
    _fMaxPrice = e.maxPrice;
    _fMinPrice = e.minPrice;
    _lMaxVolume = e.maxVolume;
    // Flat prices give no scale: every price then sits on the middle line.
    const float range = _fMaxPrice - _fMinPrice;
    fHeightPerPrice = range > 0 ? float(r.height() / range) : 0;
    for (int i = 0; i <= kl::kPriceRows; ++i)
        d.priceTexts.append(QString::number(double(_fMaxPrice - range / kl::kPriceRows * i), 'f', 2));
    d.startTime = getTimeAtIndex(start);
    d.endTime = getTimeAtIndex(int(_dataSource.size()) - 1);

    const bool averages = _maValues.size() == _bars.size();
    QPolygonF points[4];
    const float top = range > 0 ? _fMaxPrice : _fMaxPrice + float(r.height() / 2);
    const float perPrice = range > 0 ? fHeightPerPrice : 1;
    const float savedPer = fHeightPerPrice;
    fHeightPerPrice = perPrice;
    d.candles.reserve(_bars.size() - start);
    for (qsizetype row = start; row < _bars.size(); ++row) {
        const int i = int(row - start);
        d.candles.append(kLineShape(r, top, _bars.at(row), i));
        if (!averages)
            continue;
        const std::array<double, 4> &values = _maValues.at(row);
        const qreal x = r.x() + i * fKSize + fKSize / 2;
        for (int k = 0; k < 4; ++k)
            points[k].append(QPointF(x, r.y() + (top - values[k]) * perPrice));
    }
    fHeightPerPrice = savedPer;
    if (averages) {
        for (int k = 0; k < 4; ++k)
            d.averages.append(ChartPolyline{points[k], kAverageColors[k], st::kLineWidth});
    }
    return d;
}

void CandlestickChartView::redraw()
{
    CandlestickDrawing next = computeDrawing();
    const std::optional<QRectF> strip = changedStrip(_drawing, next);
    _drawing = std::move(next);
    if (!strip)
        setNeedsDisplay();
    else if (!strip->isEmpty())
        setNeedsDisplayInRect(*strip);
    for (int i = 0; i < _drawing.priceTexts.size() && i < _priceLabels.size(); ++i)
        _priceLabels.at(i)->setText(_drawing.priceTexts.at(i));
    if (!_dataSource.isEmpty()) {
        _startTimeLabel->setText(_drawing.startTime);
        _endTimeLabel->setText(_drawing.endTime);
    }
}

std::optional<QRectF> CandlestickChartView::changedStrip(const CandlestickDrawing &before, const CandlestickDrawing &after) const
{
    // Only candles and average points that moved under the same scale stay within a strip.
    if (!(before.border == after.border) || !(before.grid == after.grid) || before.priceTexts != after.priceTexts
        || before.candles.size() != after.candles.size() || before.averages.size() != after.averages.size())
        return std::nullopt;
    qreal left = std::numeric_limits<qreal>::max();
    qreal right = std::numeric_limits<qreal>::lowest();
    const auto take = [&](qreal l, qreal r) {
        left = std::min(left, l);
        right = std::max(right, r);
    };
    for (qsizetype i = 0; i < after.candles.size(); ++i) {
        const ChartCandle &a = before.candles.at(i);
        const ChartCandle &b = after.candles.at(i);
        if (!(a == b))
            take(std::min(a.body.left(), b.body.left()) - 1, std::max(a.body.right(), b.body.right()) + 1);
    }
    for (qsizetype k = 0; k < after.averages.size(); ++k) {
        const QPolygonF &a = before.averages.at(k).points;
        const QPolygonF &b = after.averages.at(k).points;
        if (a.size() != b.size() || before.averages.at(k).color != after.averages.at(k).color)
            return std::nullopt;
        for (qsizetype i = 0; i < b.size(); ++i) {
            if (a.at(i) == b.at(i))
                continue;
            // The segments to both neighbours move with the point.
            take(b.at(std::max<qsizetype>(0, i - 1)).x(), b.at(std::min<qsizetype>(b.size() - 1, i + 1)).x());
        }
    }
    if (left > right)
        return QRectF();
    // Pens and antialiasing reach past the shapes; the grid's outline bounds the strip.
    const QRectF area = after.grid.outline.rect.adjusted(-2, -2, 2, 2);
    return QRectF(left - 2, area.top(), right - left + 4, area.height()) & area;
}

void CandlestickChartView::paint(QPainter &painter)
{
    const CandlestickDrawing &d = _drawing;
    charts::paint(painter, d.border);
    charts::paint(painter, d.grid);
    // A strip painted again draws only what reaches it.
    for (const ChartCandle &candle : d.candles) {
        if (charts::reachesClip(painter, candle.body.left(), candle.body.right()))
            charts::paint(painter, candle);
    }
    for (const ChartPolyline &line : d.averages)
        charts::paintClipped(painter, line);
}

void CandlestickChartView::handleTouch(const ui::Touch &touch)
{
    switch (touch.phase) {
    case ui::Touch::Phase::Began:
        _bShouldZoom = true;
        // A chart without bars has nothing to point at.
        if (touch.touchCount == 1 && clientRect.contains(touch.point) && !_dataSource.isEmpty()) {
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

void CandlestickChartView::showCursor(bool show)
{
    _crosshairView->setLinesHidden(!show);
    _currentTimeLabel->setHidden(!show);
    _startTimeLabel->setHidden(show);
    _endTimeLabel->setHidden(show);
}

void CandlestickChartView::setCursorPosition(const QPointF &point)
{
    const int count = int(_dataSource.size());
    if (count == 0 || fKSize <= 0)
        return;
    const int start = count > _iKLineCanShowCount ? count - _iKLineCanShowCount : 0;
    int index = int((point.x() - clientRect.x()) / fKSize) + start;
    if (index >= count)
        index = count - 1;
    index = std::max(index, 0);
    const Row &bar = _dataSource.at(index);
    // The first two bars have no close before them: their own open is the reference.
    const double reference = index < 2 ? core::getDoubleAtIndex(bar, 1) : core::getDoubleAtIndex(_dataSource.at(index - 1), 4);
    Row row;
    for (int k = 0; k < 7; ++k)
        row.append(bar.at(k).isUndefined() ? QJsonValue(0) : bar.at(k));
    row.append(reference);
    _cursor.index = index;
    _cursor.row = row;
    _crosshair.publish(row);
    updateTechButtonTextAtIndex(index);
    if (index < _maDataSource.size())
        _maLabelView->setupViewWithDatas(_maDataSource.at(index));
    _currentTimeLabel->setText(getTimeAtIndex(index));
    _cursor.verticalX = clientRect.x() + (2 * (index - start) + 1) * fKSize * 0.5;
    _cursor.horizontalY = clientRect.y() + (_fMaxPrice - core::getDoubleAtIndex(bar, 4)) * fHeightPerPrice;
    _crosshairView->moveLine(CrosshairView::Vertical, _cursor.verticalX);
    _crosshairView->moveLine(CrosshairView::Horizontal, _cursor.horizontalY);
    const QRectF label = _currentTimeLabel->frame();
    _currentTimeLabel->setFrame(_cursor.verticalX - label.width() / 2, label.y(), label.width(), label.height());
}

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
    techDropMenu()->setSelectedIndex((_currentTechType + 1) % int(kTechTitles.size()));
}

void CandlestickChartView::updateTechIndicatorWithIndex(int index)
{
    if (index < 0 || index >= kTechTitles.size())
        return;
    _viewModel.cancelWithQid(ChartFeedRequests::techIndicatorRequestId(_currentTechType));
    setTechButtonTitle(kTechTitles.at(index));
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

component::DropDownMenu *CandlestickChartView::techDropMenu()
{
    if (_techDropMenu)
        return _techDropMenu;
    QWidget *window = ui::Application::sharedApplication().keyWindow();
    if (!window)
        window = this->window();
    _techDropMenu = new component::DropDownMenu(ui::Screen::bounds(), kTechTitles);
    _techDropMenu->setArrowOrientation(component::DropDownMenu::ArrowAtBottom);
    _techDropMenu->setArrowPosition(kl::kMenuArrowX);
    _techDropMenu->showMenuInView(window, QPointF(kl::kLeftMargin, clientRect.bottom() + kl::kMenuGap));
    _techDropMenu->setSelectedIndex(-1);
    _techDropMenu->setSelectedIndex(_currentTechType);
    _techDropMenu->setHidden(true);
    _disposables += _techDropMenu->buttonSelectedSignal().subscribe([this](int i) { updateTechIndicatorWithIndex(i); });
    return _techDropMenu;
}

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

} // namespace charts
