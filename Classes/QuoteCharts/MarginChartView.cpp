/*
 * Draws one page of margin balances. computeDrawing turns the rows into a MarginDrawing: axis,
 * border, line, gradient fill, scale and date texts, and a headline with coloured ranges.
 * recompute stores that drawing, pushes its texts into labels found by tag, and schedules a
 * repaint; paint only draws what recompute stored. refreshDataWithCode sends the request, and the
 * reply goes through setRows, which queues recompute. type decides which balance column every
 * value comes from.
 */
#include "Classes/QuoteCharts/MarginChartView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/DateFormatter.h"
#include "Classes/QuoteCharts/ChartFormat.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Label.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quotecharts {

namespace {

constexpr qreal kInsetLeft = 40;
constexpr qreal kInsetTop = 40;
constexpr qreal kInsetRight = 20;
constexpr qreal kInsetBottom = 30;
constexpr qreal kTitleInset = 10;
constexpr qreal kTitleHeight = 40;
constexpr int kMarginTitleFontSize = 20;
constexpr int kLabelFontSize = 10;
constexpr int kHeadlineFontSize = 16;
constexpr int kPageWordFontSize = 17;
constexpr qreal kMarginScaleLabelWidth = 35;
constexpr qreal kMarginLabelHeight = 20;
constexpr int kMarginScaleLabels = 3;
constexpr int kDateLabels = 5;
constexpr double kLargeValue = 10000;
// The running minimum starts above any expected balance, so the first value replaces it.
constexpr float kStartMin = 1e16f;
const QString kRowDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Values above 10000 use the large-number text of their integer part; smaller ones print with two
// decimals. For example, 9999.5 gives "9999.50", and 12345.6 gives the large-number text of 12345.
QString valueText(double value)
{
    return value > kLargeValue ? quotecharts::largeNumberText(qint64(value)) : QString::asprintf("%0.2f", value);
}

// Reformats a row date from its row format. If the result is null, the date could not be
// reformatted and the text is kNoValue.
QString dayText(const QString &date, const QString &format)
{
    const QString text = core::baseui::DateFormatter::formatStringWithDateString(date, kRowDateFormat, format);
    return text.isNull() ? QString::fromLatin1(quotecharts::style::kNoValue) : text;
}

} // namespace

MarginChartView::MarginChartView(const QRectF &frame, QWidget *parent)
    : BaseChartView(frame, nullptr, parent)
{
    setBackgroundColor(quotecharts::style::kMarginPage);
    const qreal w = frame.width();
    const qreal h = frame.height();
    // The plot area inside the insets: a 400x300 frame gives (40, 40, 340, 230).
    clientRect = QRectF(kInsetLeft, kInsetTop, w - kInsetLeft - kInsetRight, h - kInsetTop - kInsetBottom);

    _titleLabel = createLabelWithFont(core::baseui::adaptiveBoldFont(kMarginTitleFontSize), quotecharts::style::kDarkText, Qt::AlignLeft);
    _titleLabel->setFrame(kTitleInset, 0, w - 2 * kTitleInset, kTitleHeight);
    // A balance in 亿 with its change is about as wide as the page: the headline shrinks rather than lose its change.
    _titleLabel->setAdjustsFontSizeToFitWidth(true);

    const QFont font = core::baseui::adaptiveFont(kLabelFontSize);
    // The scale labels are centred on the top, middle and bottom lines of clientRect. Their tags
    // kScaleLabelTag+0..2 are how labelWithTag finds them later.
    for (int i = 0; i < kMarginScaleLabels; ++i) {
        ui::Label *label = createLabelWithFont(font, quotecharts::style::kLabel, Qt::AlignRight);
        label->setFrame(0, clientRect.top() + i * clientRect.height() / 2 - kMarginLabelHeight / 2, kMarginScaleLabelWidth,
                        kMarginLabelHeight);
        label->setTag(kScaleLabelTag + i);
    }
    // The date labels split clientRect's width into five equal cells below its bottom edge. The
    // first is left-aligned, the last right-aligned, and the rest centred.
    for (int i = 0; i < kDateLabels; ++i) {
        const Qt::Alignment alignment = i == 0 ? Qt::AlignLeft : i == kDateLabels - 1 ? Qt::AlignRight : Qt::AlignHCenter;
        ui::Label *label = createLabelWithFont(font, quotecharts::style::kLabel, alignment);
        label->setFrame(clientRect.left() + i * clientRect.width() / kDateLabels, clientRect.bottom(),
                        clientRect.width() / kDateLabels, kMarginLabelHeight);
        label->setTag(kDateLabelTag + i);
    }
    // With no rows yet, this draws only the border and the starting-pen grid.
    recompute();
}

ui::Label *MarginChartView::labelWithTag(int tag) const
{
    // qobject_cast yields null when the tagged view is not a ui::Label.
    return qobject_cast<ui::Label *>(const_cast<MarginChartView *>(this)->viewWithTag(tag));
}

double MarginChartView::value(const MarginDayRecord &row) const
{
    // Type 0 reads rzje and any other type reads rqye. A missing value counts as 0.
    return (type == 0 ? row.rzje : row.rqye).value_or(0);
}

void MarginChartView::refreshDataWithCode(const QString &code)
{
    // The old stock's balances must never stand under the new stock's title.
    if (code != _sCode) {
        // Clear at once, so the old stock disappears before the new reply arrives.
        _rows.clear();
        resetTexts();
        recompute();
    }
    _sCode = code;
    // A failed request leaves the page as it is.
    _request.set(_viewModel.getRongZiRongQuanWithCode(code).subscribe(
        reactive::guard(this, [this](const std::optional<QList<MarginDayRecord>> &rows) {
            // Each reply passes through setRows, which schedules the redraw.
            setRows(rows);
        }),
        [](const reactive::Error &) {}));
}

void MarginChartView::setRows(const std::optional<QList<MarginDayRecord>> &rows)
{
    // nullopt becomes an empty list, which redraws an empty page.
    _rows = rows.value_or(QList<MarginDayRecord>());
    // The redraw takes a hop through the event loop, as the platform's did.
    QMetaObject::invokeMethod(this, [this] { recompute(); }, Qt::QueuedConnection);
}

void MarginChartView::resetTexts()
{
    const QString none = QString::fromLatin1(quotecharts::style::kNoValue);
    _titleLabel->setText(none);
    for (int i = 0; i < kMarginScaleLabels; ++i)
        labelWithTag(kScaleLabelTag + i)->setText(none);
    for (int i = 0; i < kDateLabels; ++i)
        labelWithTag(kDateLabelTag + i)->setText(none);
}

MarginDrawing MarginChartView::computeDrawing() const
{
    MarginDrawing d;
    d.border = outerBorder(clientRect);
    const int n = int(_rows.size());
    // The grid's outline is stroked with the pen in hand: the line's once rows are there
    // (even when there is no point to plot), the starting pen without them.
    d.axis = n == 0 ? axis(clientRect, 2, quotecharts::style::kDash, quotecharts::style::kStartStroke,
                           quotecharts::style::kStartStrokeWidth)
                    : axis(clientRect, 2, quotecharts::style::kDash, quotecharts::style::kOrange,
                           quotecharts::style::kLineWidth);
    if (n == 0)
        return d;

    // Row 0 is fetched but not plotted.
    const int plotted = std::min(n - 1, kPlottedRows);
    // The maximum starts at 0, and the scale covers every row after row 0, including any beyond
    // the plotted 50. For example, values 10, 30 and 20 give max 30, min 10 and span 20.
    d.maxValue = 0;
    d.minValue = kStartMin;
    for (int i = 1; i < n; ++i) {
        const float v = float(value(_rows.at(i)));
        d.maxValue = std::max(d.maxValue, v);
        d.minValue = std::min(d.minValue, v);
    }
    const qreal x = clientRect.x(), y = clientRect.y(), w = clientRect.width(), h = clientRect.height();
    const float span = d.maxValue - d.minValue;
    d.line = ChartPolyline{{}, quotecharts::style::kOrange, quotecharts::style::kLineWidth};
    for (int k = 0; k < plotted; ++k) {
        const float v = float(value(_rows.at(k + 1)));
        // One value only: a flat middle line.
        const qreal py = span > 0 ? std::trunc(y + h - (h / span) * (v - d.minValue)) : std::trunc(y + h / 2);
        // Points are spaced w/49 apart, so only a full 50 rows reach the right edge; fewer rows
        // stop short.
        d.line.points.append(QPointF(x + k * (w / (kPlottedRows - 1)), py));
    }
    if (!d.line.points.isEmpty()) {
        // The fill runs from the bottom-left corner, along the line, to the bottom-right corner,
        // and closes back at bottom-left.
        d.fill << QPointF(x, y + h) << d.line.points << QPointF(x + w, y + h) << QPointF(x, y + h);
        for (int i = 0; i < kMarginScaleLabels; ++i)
            d.scaleTexts.append(valueText(d.maxValue - span * i / 2));
    }

    // Date label i reads row 1 + i*k. With 51 rows, k = 12, so the labels show rows 1, 13, 25 and
    // 37, and the last label shows row 50. With one row, 1 < 1 fails and the first four labels
    // show kNoValue.
    const int k = (n - 1) / 4;
    const QString none = QString::fromLatin1(quotecharts::style::kNoValue);
    for (int i = 0; i < kDateLabels - 1; ++i) {
        const int row = 1 + i * k;
        d.dateTexts.append(row < n ? dayText(_rows.at(row).date, QStringLiteral("MM-dd")) : none);
    }
    d.dateTexts.append(dayText(_rows.constLast().date, QStringLiteral("MM-dd")));

    const MarginDayRecord &last = _rows.constLast();
    QString change = none;
    QColor changeColor = quotecharts::style::kDarkText;
    // The change compares the newest row with the one before it. With exactly two rows, that
    // earlier row is the unplotted row 0.
    if (n >= 2) {
        const double before = value(_rows.at(n - 2));
        // A previous balance of 0 has no change, on either page.
        if (before != 0) {
            const double r = (value(last) - before) / before * 100;
            // A change of exactly 0 keeps kNoValue in dark text.
            if (r > 0) {
                change = QString::asprintf("+%0.2f%%", r);
                changeColor = quotecharts::style::kRise;
            } else if (r < 0) {
                change = QString::asprintf("%0.2f%%", r);
                changeColor = quotecharts::style::kFall;
            }
        }
    }
    const QString pageWord = type == 0 ? QStringLiteral("融资") : QStringLiteral("融券");
    d.headline = QStringLiteral("%1 %2余额 %3 增长：%4")
                     .arg(dayText(last.date, QStringLiteral("MM月dd日")), pageWord, valueText(value(last)), change);
    ui::TextRange changeRange = ui::TextRange::of(d.headline, change);
    changeRange.color = changeColor;
    ui::TextRange wordRange = ui::TextRange::of(d.headline, pageWord);
    wordRange.color = quotecharts::style::kOrange;
    wordRange.font = core::baseui::adaptiveBoldFont(kPageWordFontSize);
    // One range colours the change; the other colours the page word and sets it in a larger bold
    // font.
    d.headlineRanges = {changeRange, wordRange};
    return d;
}

void MarginChartView::recompute()
{
    _drawing = computeDrawing();
    // The headline is empty only without rows. In that case the title keeps its current text and
    // font.
    if (!_drawing.headline.isEmpty()) {
        _titleLabel->setFont(core::baseui::adaptiveBoldFont(kHeadlineFontSize));
        _titleLabel->setText(_drawing.headline, _drawing.headlineRanges);
    }
    // Labels that get no new text keep what they showed before.
    for (int i = 0; i < _drawing.scaleTexts.size(); ++i)
        labelWithTag(kScaleLabelTag + i)->setText(_drawing.scaleTexts.at(i));
    for (int i = 0; i < _drawing.dateTexts.size(); ++i)
        labelWithTag(kDateLabelTag + i)->setText(_drawing.dateTexts.at(i));
    update();
}

void MarginChartView::paint(QPainter &painter)
{
    // The gradient fill is drawn first, so the line, axis and border lie over it.
    if (!_drawing.fill.isEmpty()) {
        QLinearGradient gradient(0, clientRect.top(), 0, clientRect.bottom());
        gradient.setColorAt(0, quotecharts::style::kMarginFill);
        gradient.setColorAt(1, quotecharts::style::kWhite);
        QPainterPath area;
        area.addPolygon(_drawing.fill);
        painter.fillPath(area, gradient);
    }
    quotecharts::paint(painter, _drawing.line);
    quotecharts::paint(painter, _drawing.axis);
    quotecharts::paint(painter, _drawing.border);
}

} // namespace quotecharts
