#include "Classes/QuoteCharts/CandlestickChartView.h"

#include "Classes/Component/DropDownMenu.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/Core/MarketClock/MarketClock.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/QuoteCharts/ChartSeries.h"
#include "Classes/QuoteCharts/IndicatorPaneView.h"
#include "Classes/QuoteCharts/MovingAverageBarView.h"
#include "Classes/QuoteCharts/QuoteChartsKLineStyle.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PinchGesture.h"
#include "Platform/UI/TouchTracker.h"

#include <QDateTime>
#include <QTimeZone>
#include <QTimer>

namespace charts {

namespace {

namespace st = charts::style;
namespace kl = charts::style::kline;

constexpr int kLot = 100;
constexpr qreal kButtonRadius = 2;
constexpr qreal kButtonBorder = 1;
// Codes whose capital flow is not drawn: the six main indexes (a plain substring
// test, so a stock code containing one of them is left out as well).
const QStringList kMainIndexes = {QStringLiteral("000001"), QStringLiteral("399006"), QStringLiteral("399001"),
                                  QStringLiteral("000300"), QStringLiteral("000016"), QStringLiteral("000905")};
const QStringList kTechTitles = {QStringLiteral("成交量"), QStringLiteral("资金流向"), QStringLiteral("MACD"),
                                 QStringLiteral("KDJ"),    QStringLiteral("RSI"),      QStringLiteral("BOLL")};

// The rows of a nested chart table: part[0].data[0][1].data.
QJsonArray seriesRows(const QJsonArray &part)
{
    const QJsonArray security = part.at(0).toObject().value(QStringLiteral("data")).toArray().at(0).toArray();
    if (security.size() < 2)
        return {};
    return security.at(1).toObject().value(QStringLiteral("data")).toArray();
}

QList<QJsonArray> arrays(const QJsonArray &rows)
{
    QList<QJsonArray> out;
    out.reserve(rows.size());
    for (const QJsonValue &row : rows)
        out.append(row.toArray());
    return out;
}

// The four averages of an average row.
std::array<double, 4> averagesOf(const QJsonObject &row)
{
    const QJsonArray values = row.value(QStringLiteral("JieGuo")).toArray();
    return {core::getDoubleAtIndex(values, 0), core::getDoubleAtIndex(values, 1), core::getDoubleAtIndex(values, 2),
            core::getDoubleAtIndex(values, 3)};
}

int qidOf(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("Qid")).toVariant().toInt();
}

} // namespace

CandlestickChartView::CandlestickChartView(const QRectF &frame, ui::ViewController *parentVC, QWidget *parent)
    : BaseChartView(frame, parentVC, parent)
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
    _techLineView->setSeries(_dataSource, _bars);
    _disposables += _techLineView->updateLabelSignal().subscribe([this](const IndicatorScale &s) { updateTechLabel(s); });
    _disposables += _techLineView->tapGestureSignal().subscribe([this](rx::Unit) { changeTechIndicator(); });

    _maLabelView = new MovingAverageBarView(_maLabelRect, this);
    _maLabelView->setBackgroundColor(st::kBackground);
    _maLabelView->setShouldShowDrButton(isAShare() && !_isIndex);
    _disposables += _maLabelView->drButtonSignal().subscribe([this](rx::Unit) { showDrButtons(); });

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
        _techButton->setBorderWidth(kButtonBorder);
        _techButton->setCornerRadius(kButtonRadius);
        _techButton->setTitleFont(ui::Font::systemFontOfSize(kl::kReadoutFont));
        _techButton->setTitleColor(st::kAccent);
        _techButton->setTitle(kTechTitles.at(Volume));
        _disposables += _techButton->clicks().subscribe([this](rx::Unit) { showTechButton(); });
        readoutX = _techButton->frame().right() + kl::kLeftMargin;
    }
    _turnoverLabel = createLabelWithFont(core::qvnAdaptFontWithSize(kl::kReadoutFont), st::kLabel, Qt::AlignLeft);
    _turnoverLabel->setFrame(readoutX, clientRect.bottom(), plotWidth, kl::kTechGap);
    _turnoverLabel->setBackgroundColor(st::kBackground);
    _turnoverLabel->setText(QStringLiteral("成交量0手"));

    const QFont scaleFont = core::qvnAdaptFontWithSize(kl::kScaleFont);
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
    const QFont timeFont = core::qvnAdaptFontWithSize(kl::kReadoutFont);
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
    _maDataSource.clear();
    _maValues.clear();
    _dataSource.clear();
    _bars.clear();
    _capitalDataSource.clear();
    _techLineView->setSeries(_dataSource, _bars);
    _techLineView->setArrCapital(_capitalDataSource);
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
    _maDataSource.clear();
    _maValues.clear();
    _dataSource.clear();
    _bars.clear();
    _techLineView->setSeries(_dataSource, _bars);
    resetLabels();
    _maLabelView->resetLabels();
    redraw();
    _techLineView->redraw();
}

void CandlestickChartView::bindSubscribers()
{
    dispose();
    const QPointer<CandlestickChartView> weak(this);
    _kLineDataDispose.set(_viewModel.getKlineDataSignal().subscribe([weak](const QJsonObject &reply) {
        if (!weak || qidOf(reply) != core::qidValue(ChartFeedRequests::klineRequestId(weak->_currentKLineType)))
            return;
        const QJsonArray part = reply.value(QStringLiteral("Data"))
                                    .toObject()
                                    .value(QStringLiteral("JsonTbl"))
                                    .toObject()
                                    .value(QStringLiteral("data"))
                                    .toArray()
                                    .at(0)
                                    .toArray();
        if (!part.isEmpty())
            weak->refreshView(part);
    }));
    _maValueDispose.set(_viewModel.getMaValueSignal().subscribe([weak](const QJsonValue &value) {
        if (weak)
            weak->mergeMaValue(value);
    }));
    _capitalDataDispose.set(_viewModel.getCapitalSignal().subscribe([weak](const QJsonObject &data) {
        if (weak)
            weak->mergeCapital(data);
    }));
    _techDataDispose.set(_viewModel.getTechIndicatorSignal().subscribe([weak](const QJsonObject &reply) {
        if (weak)
            weak->takeTechIndicator(reply);
    }));
}

void CandlestickChartView::dispose()
{
    _kLineDataDispose.dispose();
    _maValueDispose.dispose();
    _capitalDataDispose.dispose();
    _techDataDispose.dispose();
}

void CandlestickChartView::refreshView(const QJsonArray &part)
{
    // Each merged row is read into a bar once, here.
    switch (series::mergePushedRows(_dataSource, arrays(seriesRows(part)))) {
    case series::SeriesMerge::Filled:
        _bars = barsOfRows(_dataSource);
        break;
    case series::SeriesMerge::Replaced:
        _bars.last() = PriceBar::fromRow(_dataSource.constLast());
        break;
    case series::SeriesMerge::Appended:
        _bars.append(PriceBar::fromRow(_dataSource.constLast()));
        break;
    case series::SeriesMerge::Ignored:
        break;
    }
    _techLineView->setSeries(_dataSource, _bars);
    if (_techLineView->techLineType == IndicatorPaneView::Volume) {
        _techLineView->redraw();
        if (!_dataSource.isEmpty())
            _turnoverLabel->setText(volumeText(_dataSource.constLast()));
    } else if (_techLineView->techLineType == IndicatorPaneView::BOLL) {
        _techLineView->redraw();
    }
    redraw();
}

void CandlestickChartView::mergeMaValue(const QJsonValue &repDataZhiBiaoShuChu)
{
    const QJsonArray shuJu =
        repDataZhiBiaoShuChu.toArray().at(0).toObject().value(QStringLiteral("ShuJu")).toArray();
    QList<QJsonObject> rows;
    for (const QJsonValue &row : shuJu)
        rows.append(row.toObject());
    if (_maDataSource.isEmpty()) {
        _maDataSource = rows;
        _maValues.clear();
        for (const QJsonObject &row : std::as_const(rows))
            _maValues.append(averagesOf(row));
    } else if (rows.size() == 1) {
        // The averages have no time of their own: they follow the bars, so a push
        // after a new bar appends and one of the same bar replaces.
        if (_maDataSource.size() < _dataSource.size()) {
            _maDataSource.append(rows.constFirst());
            _maValues.append(averagesOf(rows.constFirst()));
        } else {
            _maDataSource.last() = rows.constFirst();
            _maValues.last() = averagesOf(rows.constFirst());
        }
    }
    if (!_dataSource.isEmpty())
        redraw();
    if (!_maDataSource.isEmpty() && !isShowCursor())
        _maLabelView->setupViewWithDatas(_maDataSource.constLast());
}

void CandlestickChartView::mergeCapital(const QJsonObject &data)
{
    const QJsonArray part = data.value(QStringLiteral("JsonTbl"))
                                .toObject()
                                .value(QStringLiteral("data"))
                                .toArray()
                                .at(0)
                                .toArray();
    series::mergePushedRows(_capitalDataSource, arrays(seriesRows(part)));
    _techLineView->setArrCapital(_capitalDataSource);
    if (_currentKLineType == ChartFeedRequests::kDailyPeriod && _currentTechType == Capital) {
        if (!_capitalDataSource.isEmpty())
            _turnoverLabel->setText(capitalText(_capitalDataSource.constLast()));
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
    if (!isShowCursor())
        updateTechButtonTextAtIndex(int(rows.size()) - 1);
}

void CandlestickChartView::getTechValue()
{
    switch (_currentTechType) {
    case Volume:
        if (!_dataSource.isEmpty())
            _turnoverLabel->setText(volumeText(_dataSource.constLast()));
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

QString CandlestickChartView::volumeText(const Row &bar)
{
    return QStringLiteral("成交量%1手").arg(core::SettingsStore::getFormatStringByValue(core::getLongLongAtIndex(bar, 5) / kLot));
}

QString CandlestickChartView::capitalText(const Row &row)
{
    return QStringLiteral("%1元").arg(
        core::SettingsStore::getFormatStringByValue(core::getLongLongAtIndex(row, 1) - core::getLongLongAtIndex(row, 2)));
}

void CandlestickChartView::resetLabels()
{
    const QString none = QString::fromLatin1(st::kNoValue);
    for (const auto &label : std::as_const(_priceLabels))
        label->setText(none);
    for (const auto &label : std::as_const(_techScaleLabels))
        label->setText(none);
    _startTimeLabel->setText(none);
    _endTimeLabel->setText(none);
    _turnoverLabel->setText(none);
}

void CandlestickChartView::updateTechLabel(const IndicatorScale &scale)
{
    const auto text = [&](double v) {
        if (scale.count == 0)
            return core::SettingsStore::getFormatStringByValue(qint64(v));
        return QString::number(v, 'f', scale.count == 2 ? 2 : 3);
    };
    _techScaleLabels.at(0)->setText(text(scale.maxIn));
    _techScaleLabels.at(1)->setText(scale.mid ? text(*scale.mid) : QString());
    _techScaleLabels.at(2)->setText(text(scale.maxOut));
}

void CandlestickChartView::updateTechButtonText()
{
    updateTechButtonTextAtIndex(int(_dataSource.size()) - 1);
}

void CandlestickChartView::updateTechButtonTextAtIndex(int index)
{
    const bool capitalHidden = !_techLineView->shouldDrawCapital && _techLineView->techLineType == IndicatorPaneView::Capital;
    if (_currentTechType == Volume || _currentTechType == Capital) {
        setTechButtonTitle(kTechTitles.at(_currentTechType));
        QString text;
        if (_currentTechType == Volume && index >= 0 && index < _dataSource.size())
            text = volumeText(_dataSource.at(index));
        else if (_currentTechType == Capital && !_capitalDataSource.isEmpty())
            text = capitalText(_capitalDataSource.at(std::clamp<qsizetype>(index, 0, _capitalDataSource.size() - 1)));
        _turnoverLabel->setText(capitalHidden ? QString() : text);
        return;
    }
    static const char *const kParts[][3] = {
        {"DIF:", "DEA:", "MACD:"}, {"K:", "D:", "J:"}, {"RSI:", "RSI:", "RSI:"}, {"MID:", "UP:", "LOW:"}};
    const QJsonArray values = getTechValueAtIndex(index);
    QStringList parts;
    for (int k = 0; k < 3; ++k)
        parts.append(QString::fromLatin1(kParts[_currentTechType - MACD][k])
                     + QString::number(core::getDoubleAtIndex(values, k), 'f', 3));
    // Each part takes its colour by its place: parts that read alike keep their own.
    const QColor colors[] = {st::kWhite, st::kOrange, st::kPurple};
    QList<ui::TextRange> ranges;
    int start = 0;
    for (int k = 0; k < 3; ++k) {
        ranges.append(ui::TextRange{start, int(parts.at(k).size()), colors[k], std::nullopt});
        start += int(parts.at(k).size()) + 1;
    }
    _turnoverLabel->setText(parts.join(QLatin1Char(' ')), ranges);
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

QString CandlestickChartView::getTimeAtIndex(int index) const
{
    if (index < 0 || index >= _dataSource.size())
        return QString();
    // Bar dates are Beijing dates on any machine.
    return core::market_clock::textOfSeconds(core::getLongLongAtIndex(_dataSource.at(index), 0), QStringLiteral("yyyyMMdd"));
}

} // namespace charts
