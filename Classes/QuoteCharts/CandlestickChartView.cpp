// The candlestick chart built, and its feed: the requests a refresh sends and the replies
// merged into its rows.
#include "Classes/QuoteCharts/CandlestickChartView.h"

#include "Classes/Component/DropDownMenu.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/RealTime/ReplyCode.h"
#include "Classes/QuoteCharts/IndicatorPaneView.h"
#include "Classes/QuoteCharts/MovingAverageBarView.h"
#include "Classes/QuoteCharts/QuoteChartsKLineStyle.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PinchGesture.h"
#include "Platform/UI/TouchTracker.h"

#include <QTimer>

namespace quotecharts {

namespace {

namespace st = quotecharts::style;
namespace kl = quotecharts::style::kline;

// Codes whose capital flow is not drawn: the six main indexes (a plain substring
// test, so a stock code containing one of them is left out as well).
const QStringList kMainIndexes = {QStringLiteral("000001"), QStringLiteral("399006"), QStringLiteral("399001"),
                                  QStringLiteral("000300"), QStringLiteral("000016"), QStringLiteral("000905")};

int qidOf(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("Qid")).toVariant().toInt();
}

} // namespace

CandlestickChartView::CandlestickChartView(const QRectF &frame, ui::ViewController *parentScreen, QWidget *parent)
    : BaseChartView(frame, parentScreen, parent)
    , QuoteChart(this)
{
    setBackgroundColor(st::kBackground);
    // Grid, candles and averages are drawn again only when they change; the crosshair
    // and read-outs over them repaint from the cached drawing.
    setLayerCached(true);
    fKSize = kl::kInitialKSize;
    buildSubviews(frame.width(), frame.height());
}

CandlestickChartView::~CandlestickChartView()
{
    _viewModel.cancelOwnedSubscribes();
    dispose();
    if (_techDropMenu)
        _techDropMenu->deleteLater();
}

void CandlestickChartView::buildSubviews(qreal w, qreal h)
{
    const float o = float(h - kl::kMaBarHeight - kl::kTechGap - kl::kTimeHeight) / 7;
    const qreal plotWidth = w - kl::kRightMargin;
    _maLabelRect = QRectF(0, 0, w, kl::kMaBarHeight);
    clientRect = QRectF(kl::kLeftMargin, kl::kMaBarHeight, plotWidth, kl::kPriceRows * o);
    _volumeRect = QRectF(kl::kLeftMargin, clientRect.bottom() + kl::kTechGap, plotWidth, kl::kTechRows * o);
    _iKLineCanShowCount = int(plotWidth / kl::kInitialKSize);

    _techLineView = new IndicatorPaneView(_volumeRect, this);
    _techLineView->setKSize(fKSize);
    _techLineView->setSeries(_series.rows(), _series.bars());
    _disposables += _techLineView->updateLabelSignal().subscribe([this](const IndicatorScale &s) { updateTechLabel(s); });
    _disposables += _techLineView->tapGestureSignal().subscribe([this](reactive::Unit) { changeTechIndicator(); });

    _maLabelView = new MovingAverageBarView(_maLabelRect, this);
    _maLabelView->setBackgroundColor(st::kBackground);
    _maLabelView->setShouldShowDrButton(isAShare() && !_isIndex);
    _disposables += _maLabelView->drButtonSignal().subscribe([this](reactive::Unit) { showDrButtons(); });

    // Made here, the lines stay under the button and the labels made below.
    _crosshairView = new CrosshairView(this, st::kCursor);
    _crosshairView->setLineFrame(CrosshairView::Horizontal, QRectF(kl::kLeftMargin, 0, plotWidth, 1));
    _crosshairView->setLineFrame(CrosshairView::Vertical,
                                 QRectF(0, kl::kMaBarHeight, 1, (kl::kPriceRows + kl::kTechRows) * o + kl::kTechGap));

    qreal readoutX = kl::kLeftMargin;
    if (isAShare()) {
        _techButton = new ui::Button(this);
        _techButton->setFrame(kl::kLeftMargin, clientRect.bottom() + 11, kl::kButtonWidth, kl::kButtonHeight);
        _techButton->setBackgroundColor(st::kBackground);
        _techButton->setBorderColor(st::kAccent);
        _techButton->setBorderWidth(kl::kButtonBorder);
        _techButton->setCornerRadius(kl::kButtonRadius);
        _techButton->setTitleFont(ui::Font::systemFontOfSize(kl::kReadoutFont));
        _techButton->setTitleColor(st::kAccent);
        _techButton->setTitle(techTitles().at(Volume));
        _disposables += _techButton->clicks().subscribe([this](reactive::Unit) { showTechButton(); });
        readoutX = _techButton->frame().right() + kl::kLeftMargin;
    }
    _turnoverLabel = createLabelWithFont(core::baseui::adaptiveFont(kl::kReadoutFont), st::kLabel, Qt::AlignLeft);
    _turnoverLabel->setFrame(readoutX, clientRect.bottom(), plotWidth, kl::kTechGap);
    _turnoverLabel->setBackgroundColor(st::kBackground);
    _turnoverLabel->setText(QStringLiteral("成交量0手"));

    const QFont scaleFont = core::baseui::adaptiveFont(kl::kScaleFont);
    for (int i = 0; i <= kl::kPriceRows; ++i) {
        ui::Label *label = createLabelWithFont(scaleFont, st::kLabel, Qt::AlignLeft);
        label->setTag(65535 + i);
        label->setFrame(clientRect.right(), clientRect.top() + clientRect.height() / kl::kPriceRows * i - 10,
                        kl::kLabelWidth, kl::kLabelHeight);
        _priceLabels.append(label);
    }
    for (int i = 0; i <= kl::kTechRows; ++i) {
        ui::Label *label = createLabelWithFont(scaleFont, st::kLabel, Qt::AlignLeft);
        label->setTag(75535 + i);
        label->setFrame(_volumeRect.right(), _volumeRect.top() + _volumeRect.height() / kl::kTechRows * i - 10,
                        kl::kLabelWidth, kl::kLabelHeight);
        _techScaleLabels.append(label);
    }
    const QFont timeFont = core::baseui::adaptiveFont(kl::kReadoutFont);
    const QRectF timeFrame(kl::kLeftMargin, _volumeRect.bottom(), plotWidth, kl::kTimeHeight);
    const auto timeLabel = [&](Qt::Alignment alignment, const char *placeholder) {
        ui::Label *label = createLabelWithFont(timeFont, st::kLabel, alignment);
        label->setFrame(timeFrame);
        label->setText(QString::fromLatin1(placeholder));
        return label;
    };
    _startTimeLabel = timeLabel(Qt::AlignLeft, "20150101");
    _endTimeLabel = timeLabel(Qt::AlignRight, "20160101");
    _currentTimeLabel = timeLabel(Qt::AlignHCenter, "20160101");
    _currentTimeLabel->setHidden(true);

    _touchTracker = new ui::TouchTracker(this);
    _disposables += _touchTracker->touches().subscribe([this](const ui::Touch &t) { handleTouch(t); });
    _pinch = new ui::PinchGesture(this);
    _disposables += _pinch->actions().subscribe([this](ui::GestureRecognizer *g) {
        const auto state = g->state();
        if (state == ui::GestureRecognizer::State::Began || state == ui::GestureRecognizer::State::Changed)
            pinchGesture(static_cast<ui::PinchGesture *>(g)->scale());
    });
    _zoomTimer = new QTimer(this);
    _zoomTimer->setSingleShot(true);
    _zoomTimer->setInterval(kl::kZoomThrottleMs);
    connect(_zoomTimer, &QTimer::timeout, this, [this] { zoomTimer(); });
}

ui::Label *CandlestickChartView::priceLabel(int i) const
{
    return i >= 0 && i < _priceLabels.size() ? _priceLabels.at(i).data() : nullptr;
}

ui::Label *CandlestickChartView::techScaleLabel(int i) const
{
    return i >= 0 && i < _techScaleLabels.size() ? _techScaleLabels.at(i).data() : nullptr;
}

void CandlestickChartView::setIsIndex(bool isIndex)
{
    _isIndex = isIndex;
    _techLineView->isIndex = isIndex;
    _maLabelView->setShouldShowDrButton(isAShare() && !isIndex);
}

bool CandlestickChartView::drawsCapitalFor(const QString &code, int kLineType) const
{
    if (kLineType != ChartFeedRequests::kDailyPeriod)
        return false;
    return std::none_of(kMainIndexes.begin(), kMainIndexes.end(),
                        [&code](const QString &index) { return code.contains(index); });
}

void CandlestickChartView::refreshDataWithCode(const QString &code, int klineType)
{
    refreshDataWithCode(code, klineType, _currentDRKlineType);
}

void CandlestickChartView::refreshDataWithCode(const QString &code, int klineType, const QString &name)
{
    _sName = name;
    refreshDataWithCode(code, klineType, _currentDRKlineType);
}

void CandlestickChartView::refreshDataWithCode(const QString &code, int klineType, int drKlineType)
{
    ++_refreshCount;
    _series.clear();
    showSeries();
    _techLineView->setCapitalRows(_series.capitalRows());
    _viewModel.cancelAllSubscribesWithKlineType(_currentKLineType);
    _currentKLineType = klineType;
    _currentDRKlineType = drKlineType;
    _sCode = code;
    _techLineView->shouldDrawCapital = drawsCapitalFor(code, klineType);
    if (!_techLineView->shouldDrawCapital) {
        _turnoverLabel->setText(QString());
        _techLineView->redraw();
    }
    bindSubscribers();
    const bool sub = !isAShare();
    _viewModel.getKlineDataWithCode(code, klineType, drKlineType, sub);
    _viewModel.getMaValueWithCode(code, klineType, drKlineType, sub);
    getTechValue();
}

void CandlestickChartView::endRefreshData()
{
    ++_endCount;
    _viewModel.cancelOwnedSubscribes();
    dispose();
    _series.clearBarsAndAverages();
    showSeries();
    resetLabels();
    _maLabelView->resetLabels();
    redraw();
    _techLineView->redraw();
}

void CandlestickChartView::bindSubscribers()
{
    dispose();
    // Replies of another code are dropped: a push or an answer still on its way when this
    // chart took the id goes to this chart (ReplyCode).
    _kLineDataDispose.set(_viewModel.getKlineDataSignal().subscribe(reactive::guard(this, [this](const QJsonObject &reply) {
        if (qidOf(reply) != core::realtime::qidValue(ChartFeedRequests::klineRequestId(_currentKLineType))
            || !core::realtime::ReplyCode::isFor(core::realtime::ReplyCode::ofReply(reply), _sCode))
            return;
        refreshView(reply.value(QStringLiteral("Data"))
                        .toObject()
                        .value(QStringLiteral("JsonTbl"))
                        .toObject()
                        .value(QStringLiteral("data"))
                        .toArray()
                        .at(0)
                        .toArray());
    })));
    _maValueDispose.set(_viewModel.getMaValueSignal().subscribe(reactive::guard(this, [this](const QJsonValue &value) {
        if (core::realtime::ReplyCode::isFor(core::realtime::ReplyCode::ofIndicators(value), _sCode))
            mergeMaValue(value);
    })));
    _capitalDataDispose.set(_viewModel.getCapitalSignal().subscribe(reactive::guard(this, [this](const QJsonObject &data) {
        if (core::realtime::ReplyCode::isFor(core::realtime::ReplyCode::ofData(data), _sCode))
            mergeCapital(data);
    })));
    _techDataDispose.set(_viewModel.getTechIndicatorSignal().subscribe(
        reactive::guard(this, [this](const QJsonObject &reply) {
            if (core::realtime::ReplyCode::isFor(core::realtime::ReplyCode::ofReply(reply), _sCode))
                takeTechIndicator(reply);
        })));
}

void CandlestickChartView::dispose()
{
    _kLineDataDispose.dispose();
    _maValueDispose.dispose();
    _capitalDataDispose.dispose();
    _techDataDispose.dispose();
}

void CandlestickChartView::showSeries()
{
    setSeries(_series.rows(), _series.bars());
    _techLineView->setSeries(_series.rows(), _series.bars());
}

void CandlestickChartView::refreshView(const QJsonArray &part)
{
    _series.mergeBars(part);
    showSeries();
    if (_techLineView->techLineType == IndicatorPaneView::Volume) {
        _techLineView->redraw();
        if (!_series.rows().isEmpty())
            _turnoverLabel->setText(volumeText(_series.rows().constLast()));
    } else if (_techLineView->techLineType == IndicatorPaneView::BOLL) {
        _techLineView->redraw();
    }
    redraw();
}

void CandlestickChartView::mergeMaValue(const QJsonValue &repDataZhiBiaoShuChu)
{
    _series.mergeAverages(repDataZhiBiaoShuChu);
    if (!_series.rows().isEmpty())
        redraw();
    const QList<QJsonObject> &averages = _series.averageRows();
    if (averages.isEmpty())
        return;
    // While a crosshair is held the bar reads the averages of the bar it names: the newest
    // row would put another day's figures beside it.
    const int index = isShowCursor() ? _cursor.index : int(averages.size()) - 1;
    if (index >= 0 && index < averages.size())
        _maLabelView->setupViewWithDatas(averages.at(index));
}

void CandlestickChartView::mergeCapital(const QJsonObject &data)
{
    _series.mergeCapital(data.value(QStringLiteral("JsonTbl"))
                             .toObject()
                             .value(QStringLiteral("data"))
                             .toArray()
                             .at(0)
                             .toArray());
    _techLineView->setCapitalRows(_series.capitalRows());
    if (_currentKLineType == ChartFeedRequests::kDailyPeriod && _currentTechType == Capital) {
        if (!_series.capitalRows().isEmpty())
            _turnoverLabel->setText(capitalText(_series.capitalRows().constLast()));
        _techLineView->redraw();
    }
}

void CandlestickChartView::takeTechIndicator(const QJsonObject &reply)
{
    if (qidOf(reply) != ChartFeedRequests::getQidByTechIndicatorType(_currentTechType))
        return;
    static const int kPaneTypes[] = {-1, -1, IndicatorPaneView::MACD, IndicatorPaneView::KDJ, IndicatorPaneView::RSI,
                                     IndicatorPaneView::BOLL};
    if (_currentTechType >= MACD && _currentTechType <= BOLL)
        _techLineView->techLineType = kPaneTypes[_currentTechType];
    const QJsonArray shuJu = reply.value(QStringLiteral("Data"))
                                 .toObject()
                                 .value(QStringLiteral("RepDataZhiBiaoShuChu"))
                                 .toArray()
                                 .at(0)
                                 .toObject()
                                 .value(QStringLiteral("ShuJu"))
                                 .toArray();
    QList<QJsonObject> rows;
    for (const QJsonValue &row : shuJu)
        rows.append(row.toObject());
    _techLineView->setTechDataSource(rows);
    _techLineView->redraw();
    // While a crosshair is held the read-out stays on the bar it names.
    updateTechButtonTextAtIndex(isShowCursor() ? _cursor.index : int(rows.size()) - 1);
}

void CandlestickChartView::getTechValue()
{
    switch (_currentTechType) {
    case Volume:
        if (!_series.rows().isEmpty())
            _turnoverLabel->setText(volumeText(_series.rows().constLast()));
        break;
    case Capital:
        if (_techLineView->shouldDrawCapital) {
            _viewModel.getCapitalWithCode(_isIndex ? _sName : _sCode, _isIndex);
        } else {
            _turnoverLabel->setText(QString());
            _techLineView->redraw();
        }
        break;
    default:
        _viewModel.getTechIndicatorWithCode(_sCode, _currentTechType, _currentKLineType, _currentDRKlineType);
        break;
    }
}

QJsonArray CandlestickChartView::getTechValueAtIndex(int index) const
{
    const QList<QJsonObject> &rows = _techLineView->techDataSource();
    if (rows.isEmpty())
        return QJsonArray{0, 0, 0};
    // A bar past the indicator rows reads the last row.
    const int i = std::clamp(index, 0, int(rows.size()) - 1);
    return rows.at(i).value(QStringLiteral("JieGuo")).toArray();
}

} // namespace quotecharts
