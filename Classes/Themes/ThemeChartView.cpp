/*
 * Draws the theme chart from a ThemeChartLayout built once from the view's frame and the market
 * clock's today. The influence and index panes are painted here. The capital pane is a child
 * indicator view, and its scale updates arrive by signal. New influence or index data goes into
 * the layout; recomputeIndex then redoes the index walk against the view model's day map and
 * influence count, and a repaint is requested. Touches drive a vertical cursor with four read-out
 * labels, which replace the title and time axis while shown and hide after a delay once the finger
 * lifts.
 */
#include "Classes/Themes/ThemeChartView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/MarketClock/MarketClock.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/QuoteCharts/IndicatorPaneView.h"
#include "Classes/Themes/ThemeDetailViewModel.h"
#include "Platform/UI/DrawText.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PixelRect.h"
#include "Platform/UI/TouchTracker.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace themes {

namespace {

const QColor kPowerColor(255, 202, 83);
const QColor kIndexColor(30, 136, 229);
const QColor kGrid(68, 68, 68);
constexpr qreal kFrameWidth = 0.3;
// Each label group is tagged with its base plus the label's index.
constexpr int kPowerTag = 67890;
constexpr int kIndexTag = 98760;
constexpr int kCapitalTag = 88760;
constexpr int kTimeTag = 11111;

ui::Label *makeLabel(core::baseui::BaseView *view, const QFont &font, const QColor &color, Qt::Alignment alignment,
                     const QRectF &frame, const QString &text)
{
    ui::Label *label = view->createLabelWithFont(font, color, alignment);
    label->setFrame(frame);
    label->setText(text);
    return label;
}

} // namespace

ThemeChartView::ThemeChartView(const QRectF &frame, std::shared_ptr<ThemeDetailViewModel> viewModel,
                                             QWidget *parent)
    : core::baseui::BaseView(frame, parent)
    , _viewModel(std::move(viewModel))
    , _layout(frame.size(), core::marketclock::today())
{
    Q_ASSERT(_viewModel);
    setBackgroundColor(Qt::black);
    const qreal w = frame.width();
    const qreal h = _layout.paneHeight();
    const QRectF power = _layout.rClientRect();
    const QRectF index = _layout.indexRect();
    const QRectF tech = _layout.techRect();

    _titleLabel = makeLabel(this, core::baseui::adaptiveFont(16), kTextGrey, Qt::AlignLeft, QRectF(10, 0, w - 50, 20),
                            QStringLiteral("该题材全网影响力与题材指数对比"));
    _powerLabel = makeLabel(this, core::baseui::adaptiveFont(12), kPowerColor, Qt::AlignLeft, QRectF(10, 0, 120, 20),
                            QStringLiteral("全网影响力：--"));
    _indexLabel = makeLabel(this, core::baseui::adaptiveFont(12), kIndexColor, Qt::AlignLeft, QRectF(130, 0, 120, 20),
                            QStringLiteral("题材指数：--"));
    _capitalLabel = makeLabel(this, core::baseui::adaptiveFont(12), kTextGrey, Qt::AlignLeft, QRectF(250, 0, 120, 20),
                              QStringLiteral("资金流向：--"));
    _currentTimeLabel = makeLabel(this, core::baseui::adaptiveFont(12), kTextGrey, Qt::AlignHCenter,
                                  QRectF(50, tech.bottom(), index.width(), 20), QStringLiteral("--"));
    // The read-out labels start hidden and appear only with the cursor.
    for (ui::Label *label : {_powerLabel, _indexLabel, _capitalLabel, _currentTimeLabel})
        label->setHidden(true);

    _techLineView = new quotecharts::IndicatorPaneView(tech, this);
    // The capital pane uses the same x step and ends on the same today, so its days line up with
    // the other panes.
    _techLineView->setKSize(float(_layout.iXStep()));
    _techLineView->techLineType = quotecharts::IndicatorPaneView::Capital;
    _techLineView->techCapitalType = 1;
    _techLineView->setGroupEndDay(_layout.today());
    // With interaction off on the capital pane, only this view's tracker drives the cursor.
    _techLineView->setUserInteractionEnabled(false);
    // Each rescale of the capital pane rewrites the three capital labels.
    _disposables += _techLineView->updateLabelSignal().subscribe([this](const quotecharts::IndicatorScale &scale) { updateTechLabel(scale); });

    makeLabel(this, ui::Font::systemFontOfSize(12), kTextGrey, Qt::AlignLeft, QRectF(tech.x(), tech.y() - 20, 200, 20),
              QStringLiteral("资金流向(元)"));

    // Made here, the line stays under the scale labels made below.
    _crosshairView = new quotecharts::CrosshairView(this, Qt::white);
    // The line spans all three panes: from y 30 over three pane heights plus the two 30-high gaps.
    _crosshairView->setLineFrame(quotecharts::CrosshairView::Vertical, QRectF(50, 30, 1, 3 * h + 60));

    for (int i = 0; i < 4; ++i) {
        _powerScale[i] = makeLabel(this, ui::Font::systemFontOfSize(12), kPowerColor, Qt::AlignRight,
                                   QRectF(0, 20 + i * h / 3, 48, 20), QStringLiteral("--%"));
        _powerScale[i]->setTag(kPowerTag + i);
    }
    for (int i = 0; i < 4; ++i) {
        _indexScale[i] = makeLabel(this, ui::Font::systemFontOfSize(12), kIndexColor, Qt::AlignRight,
                                   QRectF(0, power.bottom() + 20 + i * h / 3, 48, 20), QStringLiteral("--%"));
        _indexScale[i]->setTag(kIndexTag + i);
    }
    for (int i = 0; i < 3; ++i) {
        _capitalScale[i] = makeLabel(this, ui::Font::systemFontOfSize(12), kTextGrey, Qt::AlignRight,
                                     QRectF(0, index.bottom() + 20 + i * h / 2, 48, 20), QStringLiteral("--%"));
        _capitalScale[i]->setTag(kCapitalTag + i);
    }
    const QStringList days = _layout.timeAxisTexts();
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (int i = 0; i < 3; ++i) {
        // All three time labels share one full-width frame, and their alignment alone places them
        // at the left, centre and right.
        _timeAxis[i] = makeLabel(this, core::baseui::adaptiveFont(12), kTextGrey, alignments[i],
                                 QRectF(50, tech.bottom(), index.width(), 20), days.at(i));
        _timeAxis[i]->setTag(kTimeTag + i);
    }

    _crossHiddenTimer = new QTimer(this);
    _crossHiddenTimer->setSingleShot(true);
    _crossHiddenTimer->setInterval(kHideDelayMs);
    // The single-shot timer hides the cursor kHideDelayMs after the finger lifts; a new touch
    // stops it.
    connect(_crossHiddenTimer, &QTimer::timeout, this, [this] { hideCursor(); });

    _tracker = new ui::TouchTracker(this);
    _disposables += _tracker->touches().subscribe([this](const ui::Touch &touch) {
        touched(int(touch.phase), touch.point);
    });
}

ThemeChartView::~ThemeChartView()
{
    _crossHiddenTimer->stop();
}

void ThemeChartView::refreshViewWithDatas(const QList<core::models::InfluenceRecord> &series)
{
    // A series shorter than 2 points leaves the labels, the lines and the index walk unchanged.
    if (!_layout.setPowerSeries(series))
        return;
    const QStringList texts = _layout.powerScaleTexts();
    for (int i = 0; i < 4; ++i)
        _powerScale[i]->setText(texts.at(i));
    // The index stroke length follows the influence count, which recomputeIndex takes from the
    // view model's powerDataSource, not from series.
    recomputeIndex();
    setNeedsDisplay();
}

void ThemeChartView::refreshIndexViewWithDatas(const QJsonArray &element0)
{
    _layout.takeIndexReply(element0);
    recomputeIndex();
    setNeedsDisplay();
}

void ThemeChartView::recomputeIndex()
{
    _layout.computeIndex(_viewModel->mapKlineData(), int(_viewModel->powerDataSource().size()));
    // computeIndex does nothing with fewer than 2 rows, and the labels then keep their earlier
    // text.
    if (_layout.indexDataSource().size() < 2)
        return;
    const QStringList texts = _layout.indexScaleTexts();
    for (int i = 0; i < 4; ++i)
        _indexScale[i]->setText(texts.at(i));
}

void ThemeChartView::refreshCapitalViewWithDatas(const QList<QJsonArray> &rows)
{
    // The rows and the day-keyed capital map are both set before the redraw that uses them.
    _techLineView->setCapitalRows(rows);
    _techLineView->setGroupCapital(_viewModel->mapCapitalData());
    _techLineView->redraw();
}

void ThemeChartView::updateTechLabel(const quotecharts::IndicatorScale &scale)
{
    // The values are formatted by the settings store.
    _capitalScale[0]->setText(core::storage::SettingsStore::getFormatStringByValue(qint64(scale.maxIn)));
    _capitalScale[1]->setText(QStringLiteral("0"));
    _capitalScale[2]->setText(core::storage::SettingsStore::getFormatStringByValue(qint64(scale.maxOut)));
}

void ThemeChartView::setCursorPosition(const QPointF &point)
{
    // For the capital read-out, the tech pane supplies the slot's value.
    const ThemeCursorReadout readout = _layout.cursorAt(
        point.x(), [this](int day) { return _techLineView->getGroupDataAtIndex(day); });
    _powerLabel->setText(readout.power);
    _capitalLabel->setText(readout.capital);
    // An empty index text keeps whatever the label showed before.
    if (!readout.index.isEmpty())
        _indexLabel->setText(readout.index);
    _currentTimeLabel->setText(readout.date);
    // Only x changes: the date label stays below the panes, centred on the cursor line.
    QPointF centre = _currentTimeLabel->center();
    centre.setX(readout.lineX);
    _currentTimeLabel->setCenter(centre);
    _crosshairView->moveLine(quotecharts::CrosshairView::Vertical, readout.lineX);
}

void ThemeChartView::showCursor(bool show)
{
    _crosshairView->setLineHidden(quotecharts::CrosshairView::Vertical, !show);
    for (ui::View *view : std::initializer_list<ui::View *>{_powerLabel, _indexLabel, _capitalLabel, _currentTimeLabel})
        view->setHidden(!show);
    // The read-outs share the title's row and the date shares the axis row, so each group hides
    // while the other shows.
    _titleLabel->setHidden(show);
    for (ui::Label *label : _timeAxis)
        label->setHidden(show);
}

bool ThemeChartView::cursorIsShow() const
{
    return !cursorVerLine()->isHidden();
}

void ThemeChartView::hideCursor()
{
    _crossHiddenTimer->stop();
    showCursor(false);
}

void ThemeChartView::touched(int phase, const QPointF &point)
{
    switch (ui::Touch::Phase(phase)) {
    case ui::Touch::Phase::Began:
        // A touch while the cursor is showing only hides it; a further touch is needed to show it
        // again.
        if (cursorIsShow()) {
            hideCursor();
            return;
        }
        // This cancels a pending hide from an earlier lift.
        _crossHiddenTimer->stop();
        // A touch outside the three panes shows nothing.
        if (_layout.inPanes(point)) {
            _showCursor.set(true);
            showCursor(true);
            setCursorPosition(point);
        }
        return;
    case ui::Touch::Phase::Moved:
        // Moves follow only a touch that began in a pane, and the cursor stays where it is while
        // the finger is outside the panes.
        if (_showCursor.current() && _layout.inPanes(point))
            setCursorPosition(point);
        return;
    case ui::Touch::Phase::Ended:
    case ui::Touch::Phase::Cancelled:
        // The cursor stays visible until the timer fires; clearing _showCursor stops later moves
        // from steering it.
        _showCursor.set(false);
        _crossHiddenTimer->start();
        return;
    }
}

QStringList ThemeChartView::powerScaleTexts() const
{
    QStringList texts;
    for (const ui::Label *label : _powerScale)
        texts.append(label->text());
    return texts;
}

QStringList ThemeChartView::indexScaleTexts() const
{
    QStringList texts;
    for (const ui::Label *label : _indexScale)
        texts.append(label->text());
    return texts;
}

QStringList ThemeChartView::capitalScaleTexts() const
{
    QStringList texts;
    for (const ui::Label *label : _capitalScale)
        texts.append(label->text());
    return texts;
}

QStringList ThemeChartView::timeAxisTexts() const
{
    QStringList texts;
    for (const ui::Label *label : _timeAxis)
        texts.append(label->text());
    return texts;
}

void ThemeChartView::drawPaneFrame(QPainter &painter, const QRectF &pane, const QColor &color) const
{
    painter.setPen(QPen(color, kFrameWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(pane);
    QPen dash(kGrid, kFrameWidth);
    // Dash lengths count in pen widths, so 2 / 0.3 makes dashes and gaps 2 units long.
    dash.setDashPattern({2 / kFrameWidth, 2 / kFrameWidth});
    painter.setPen(dash);
    for (int k = 1; k <= 2; ++k) {
        // Gridlines sit at one and two thirds of the pane's height.
        const qreal y = ui::pixelCentre(pane.y() + pane.height() * k / 3);
        painter.drawLine(QPointF(pane.x(), y), QPointF(pane.right(), y));
    }
}

void ThemeChartView::paint(QPainter &painter)
{
    const QRectF power = _layout.rClientRect();
    const QRectF index = _layout.indexRect();
    // The whole view is cleared to black before each paint.
    painter.fillRect(QRectF(QPointF(0, 0), frame().size()), Qt::black);
    painter.setFont(core::baseui::adaptiveFont(12));
    painter.setPen(kPowerColor);
    ui::drawText(painter, QRectF(50, 30, power.width() - 100, 20), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("全网影响力(%)"));
    drawPaneFrame(painter, power, kPowerColor);
    painter.setPen(kIndexColor);
    ui::drawText(painter, QRectF(50, power.bottom() + 30, power.width() - 100, 20), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("题材指数(点)"));
    drawPaneFrame(painter, index, kIndexColor);

    if (!_layout.influences().isEmpty()) {
        painter.save();
        // The fill fades from the line colour at the pane top to black at its bottom.
        QLinearGradient fill(QPointF(0, power.top()), QPointF(0, power.bottom()));
        fill.setColorAt(0, kPowerColor);
        fill.setColorAt(1, Qt::black);
        // Clipping keeps the fill and line inside the pane.
        painter.setClipRect(power);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPolygon(_layout.powerArea());
        painter.setPen(QPen(kPowerColor, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(_layout.powerLine());
        painter.restore();
    }
    if (_layout.hasIndex()) {
        painter.save();
        // Days before the first row sit at 0, far below the axis: the pane clips them.
        painter.setClipRect(index);
        // The gradient ends 2 above the bottom, where the area's base runs.
        QLinearGradient fill(QPointF(0, index.top()), QPointF(0, index.bottom() - 2));
        fill.setColorAt(0, kIndexColor);
        fill.setColorAt(1, Qt::black);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPolygon(_layout.indexArea());
        painter.setPen(QPen(kIndexColor, 1));
        painter.setBrush(Qt::NoBrush);
        // The fill covers all 50 days, but only the first powerCount points are stroked.
        painter.drawPolyline(_layout.indexStroke());
        painter.restore();
    }
}

} // namespace themes
