/*
 * Builds the moving-average strip: four coloured labels for MA5, MA10, MA20 and MA30, and an
 * adjustment button that starts hidden. The constructor creates them once, each label shows its
 * placeholder text, and they are laid out. setupViewWithDatas writes the four "JieGuo" values, and
 * resetLabels puts back the "--" texts. setShouldShowDrButton shows or hides the button and lays
 * the strip out again, so the labels shift right while the button shows. Taps on the button come
 * out through drButtonSignal.
 */
#include "Classes/QuoteCharts/MovingAverageBarView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/QuoteCharts/QuoteChartsKLineStyle.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

#include <QJsonArray>

namespace quotecharts {

namespace {

namespace st = quotecharts::style;
namespace kl = quotecharts::style::kline;

// Gap in points at the left edge, after the button and before each label after MA5.
constexpr qreal kAverageBarGap = 10;
// These shares are of the screen width, not the view's. On a 375-point screen the button is 60
// wide, MA5 is 80, and the other labels share the view width less 200 with the button or less 140
// without it.
constexpr qreal kButtonWidthShare = 0.16;
constexpr qreal kMa5WidthShare = 0.2133333;
constexpr qreal kRestWithButtonShare = 0.5333333;
constexpr qreal kRestWithoutButtonShare = 0.3733333;

// The three texts of one label: the placeholder shown at creation, the prefix put before a value,
// and the text after a reset.
struct MovingAverageLabel {
    const char *first;
    QLatin1StringView name; // put before the value
    const char *reset;
};
// Entry i pairs with label i in the label arrays below and with "JieGuo" value i. Only the first
// entry carries the "MA" prefix.
const MovingAverageLabel kLabels[] = {
    {"MA5:- -", QLatin1StringView("MA5:"), "MA5:--"},
    {"10:- -", QLatin1StringView("10:"), "10:--"},
    {"20:- -", QLatin1StringView("20:"), "20:--"},
    {"30:- -", QLatin1StringView("30:"), "30:--"},
};

} // namespace

MovingAverageBarView::MovingAverageBarView(const QRectF &frame, QWidget *parent)
    : BaseChartView(frame, nullptr, parent)
{
    createSubviews();
}

void MovingAverageBarView::createSubviews()
{
    _drButton = new ui::Button(this);
    _drButton->setTitle(QStringLiteral("前复权"));
    _drButton->setTitleFont(ui::Font::systemFontOfSize(st::kline::kReadoutFont));
    _drButton->setTitleColor(st::kAccent);
    _drButton->setBackgroundColor(st::kBackground);
    _drButton->setCornerRadius(kl::kButtonRadius);
    _drButton->setBorderWidth(kl::kButtonBorder);
    _drButton->setBorderColor(st::kAccent);
    _drButton->setHidden(true);

    const QFont system = ui::Font::systemFontOfSize(st::kline::kReadoutFont);
    // Only MA30 takes the adaptive font; the other three labels share this system font of the same
    // size.
    _ma5Label = createLabelWithFont(system, st::kMa5, Qt::AlignLeft);
    _ma10Label = createLabelWithFont(system, st::kMa10, Qt::AlignLeft);
    _ma20Label = createLabelWithFont(system, st::kMa20, Qt::AlignLeft);
    _ma30Label = createLabelWithFont(core::baseui::adaptiveFont(st::kline::kReadoutFont), st::kMa30, Qt::AlignLeft);
    ui::Label *labels[] = {_ma5Label, _ma10Label, _ma20Label, _ma30Label};
    for (int i = 0; i < 4; ++i)
        labels[i]->setText(QString::fromUtf8(kLabels[i].first));
    // layoutSubviews returns early while _ma5Label is still null, so this is the first layout that
    // places anything.
    layoutSubviews();
}

void MovingAverageBarView::setupViewWithDatas(const QJsonObject &row)
{
    // A row without "JieGuo" gives an empty array, and each label then shows its name with 0.00. A
    // value of 12.5 shows as "MA5:12.50".
    const QJsonArray values = row.value(QStringLiteral("JieGuo")).toArray();
    ui::Label *labels[] = {_ma5Label, _ma10Label, _ma20Label, _ma30Label};
    for (int i = 0; i < 4; ++i)
        labels[i]->setText(kLabels[i].name + QString::number(core::baseui::getDoubleAtIndex(values, i), 'f', 2));
}

void MovingAverageBarView::resetLabels()
{
    // The reset texts have no space in the dashes, unlike the placeholders set at creation.
    ui::Label *labels[] = {_ma5Label, _ma10Label, _ma20Label, _ma30Label};
    for (int i = 0; i < 4; ++i)
        labels[i]->setText(QString::fromUtf8(kLabels[i].reset));
}

void MovingAverageBarView::setDRButtonTitle(const QString &title)
{
    _drButton->setTitle(title);
}

void MovingAverageBarView::setShouldShowDrButton(bool show)
{
    // The flag is stored before the layout because layoutSubviews reads it to choose between the
    // two layouts.
    _shouldShowDrButton = show;
    _drButton->setHidden(!show);
    layoutSubviews();
}

reactive::Signal<reactive::Unit> MovingAverageBarView::drButtonSignal() const
{
    return _drButton->clicks();
}

void MovingAverageBarView::layoutSubviews()
{
    // Guards against a layout before createSubviews has made the labels.
    if (!_ma5Label)
        return;
    const qreal s = ui::Screen::width();
    const qreal w = width();
    const qreal h = height();
    qreal left = kAverageBarGap;
    qreal rest = 0;
    if (_shouldShowDrButton) {
        const qreal buttonWidth = s * kButtonWidthShare;
        _drButton->setFrame(kAverageBarGap, (h - kl::kButtonHeight) / 2, buttonWidth, kl::kButtonHeight);
        left = kAverageBarGap + buttonWidth + kAverageBarGap;
        // For a screen width and view width of 375: left = 80 and rest = 175/3 ≈ 58.3, so the
        // strip ends at 365. Without the button, rest = 235/3 ≈ 78.3 and the strip ends at 355.
        rest = (w - s * kRestWithButtonShare) / 3;
    } else {
        rest = (w - s * kRestWithoutButtonShare) / 3;
    }
    _ma5Label->setFrame(left, 0, s * kMa5WidthShare, h);
    qreal x = _ma5Label->frame().right();
    // Each label starts one gap after the previous label's right edge and is rest wide.
    for (ui::Label *label : {_ma10Label.data(), _ma20Label.data(), _ma30Label.data()}) {
        label->setFrame(x + kAverageBarGap, 0, rest, h);
        x = label->frame().right();
    }
}

} // namespace quotecharts
