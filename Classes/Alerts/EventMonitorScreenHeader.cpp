// The monitor's header: influence chart, capital bar, pie with legends, ring, media bar.
#include "Classes/Alerts/EventMonitorScreen.h"

#include "Classes/Alerts/AlertsStyle.h"
#include "Classes/Component/SegmentButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/BaseView.h"
#include "Classes/StockDetail/StockScreen.h"
#include "Classes/Themes/CapitalFlowRingView.h"
#include "Classes/Themes/InfluenceColumnsView.h"
#include "Classes/Themes/PieLegendRowView.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace alerts {

namespace {

// kBand serves both as the divider strip and as the background of the selected media item.
const QColor kBackground{40, 40, 40};
const QColor kBand{68, 68, 68};
const QColor kBlue{90, 150, 255};
constexpr int kBarFontSize = 15;
constexpr int kPieTitleFontSize = 16;
constexpr qreal kChartHeight = 300;
constexpr qreal kBandTop = 320;
constexpr qreal kBandHeight = 10;
constexpr qreal kCapitalBarTop = 340;
constexpr qreal kBarHeight = 30;
constexpr qreal kRingTop = 370;
constexpr qreal kRingHeight = 400;
constexpr qreal kPieTop = 380;
constexpr qreal kPieExtra = 130;   // the pie panel is W/3 + 130 high
constexpr qreal kMediaBarExtra = 530; // the media bar lies at W/3 + 530
// The extra height totals 560, so the header is W/3 + 560 tall.
constexpr float kHeadExtra = 30 + 40 + 90 + 300 + 30 + 30 + 40;
constexpr qreal kLegendHeight = 20;
constexpr qreal kLegendLine = 30;
constexpr qreal kLegendTop = 50;

} // namespace

// Example: with a 375-wide screen, the header is 125 + 560 = 685. The media bar at W/3 + 530 with
// height 30 ends exactly at that bottom edge.
float EventMonitorScreen::headViewHeightOf(qreal screenWidth)
{
    return float(screenWidth) / 3.0f + kHeadExtra;
}

// Legends sit in two columns: even indices on the left half, odd on the right, with index / 2
// giving the row. Rows start 50 below twice a sixth of the panel width. Example: index 3 with
// screen and panel both 375 gives x 187.5 and y 125 + 30 + 50 = 205, a 187.5 by 20 frame.
QRectF EventMonitorScreen::legendFrame(int index, qreal screenWidth, qreal panelWidth)
{
    const float sixth = float(panelWidth) / 6.0f;
    return QRectF((index % 2) * screenWidth / 2, 2 * qreal(sixth) + (index / 2) * kLegendLine + kLegendTop,
                  screenWidth / 2, kLegendHeight);
}

// Built once and shared by pie slices and legend rows. Both pick the colour at index mod 8, so
// legend i always matches slice i.
const std::array<QColor, 8> &EventMonitorScreen::arrAliceColor()
{
    static const std::array<QColor, 8> palette{QColor(30, 136, 229), QColor(54, 199, 184), QColor(211, 31, 32),
                                               QColor(103, 40, 181), QColor(219, 103, 42), QColor(253, 181, 8),
                                               QColor(148, 148, 148), QColor(98, 185, 0)};
    return palette;
}

ui::View *EventMonitorScreen::getHeaderView()
{
    return _headView;
}

// Read from the live frame, so this includes the extra 100 while the capital flow is shown. It is
// 0 before the header exists.
qreal EventMonitorScreen::heightForHeadView() const
{
    return _headView ? _headView->frame().height() : 0;
}

void EventMonitorScreen::addTableHeaderView()
{
    const qreal w = ui::Screen::width();
    _headViewHeight = headViewHeightOf(w);
    // Created without a parent; getHeaderView is how the host obtains it.
    _headView = new core::baseui::BaseView(QRectF(0, 0, w, qreal(_headViewHeight)), nullptr);
    _headView->setBackgroundColor(kBackground);

    _powerColumnarView = new themes::InfluenceColumnsView(QRectF(0, 0, w, kChartHeight), 1, _headView);
    _powerColumnarView->setBackgroundColor(kBackground);
    _viewDisposables += _powerColumnarView->showCursorChanges().subscribe(reactive::guard(this, [this](bool showing) {
        // The stock screen holds still while the crosshair reads out a day.
        if (stockScreen())
            stockScreen()->setScrollEnable(!showing);
    }));

    _powerCapitalSegment = component::SegmentedBarView::initUnderLineWithFrame(
        QRectF(0, kCapitalBarTop, w, kBarHeight), 0, {QStringLiteral("影响力分布"), QStringLiteral("日内资金流向")},
        _headView);
    // Both items get the dark background explicitly, as well as the bar itself.
    _powerCapitalSegment->setBackGroundColor(kBackground, 0);
    _powerCapitalSegment->setBackGroundColor(kBackground, 1);
    _powerCapitalSegment->setBackgroundColor(kBackground);
    _powerCapitalSegment->setUnderlineColor(kTextGrey);
    _powerCapitalSegment->setIndicatorColor(kBlue);
    _powerCapitalSegment->setTextColor(kTextGrey);
    // The initial styling matches `_capitalItem` starting at 0.
    styleCapitalItem(0, true);
    _powerCapitalSegment->setSelectedIndex(0);
    // The item's tag is passed on as its index; selectCapitalItem ignores repeats and out-of-range
    // tags.
    _viewDisposables += _powerCapitalSegment->selectedSignal().subscribe(
        reactive::guard(this, [this](component::SegmentButton *button) {
            if (button)
                selectCapitalItem(button->tag());
        }));

    // The pie panel starts at 380, below the divider strip that runs from 320 to 330 and the
    // capital bar at 340.
    _headView->addSubview(createPieChartView());
    addDividerViewWithFrame(QRectF(0, kBandTop, w, kBandHeight));

    const QStringList media{QStringLiteral("微博"), QStringLiteral("微信"), QStringLiteral("博客"),
                            QStringLiteral("资讯"), QStringLiteral("BBS"), QStringLiteral("股吧")};
    _segmentView = component::SegmentedBarView::initUnderLineWithFrame(QRectF(0, w / 3 + kMediaBarExtra, w, kBarHeight), 0,
                                                          media, _headView);
    _segmentView->setBackgroundColor(kBackground);
    // Only item 0 is styled as selected, matching the initial `_selectedMedium`.
    for (int i = 0; i < media.size(); ++i)
        styleMediumItem(i, i == 0);
    _segmentView->setUnderlineColor(Qt::transparent);
    _segmentView->setSelectedIndex(0);
    _viewDisposables += _segmentView->selectedSignal().subscribe(
        reactive::guard(this, [this](component::SegmentButton *button) {
            if (!button || !_segmentView)
                return;
            const int tapped = button->tag();
            // The previous index must be read before setSelectedIndex, or it would equal the
            // tapped one. Repeat taps are dropped, so nothing is refetched.
            const int previous = _segmentView->selectedIndex();
            if (tapped == previous)
                return;
            // Restyling and moving the selection happen before selectMedium, which reloads the
            // host table.
            styleMediumItem(tapped, true);
            styleMediumItem(previous, false);
            _segmentView->setSelectedIndex(tapped);
            selectMedium(tapped);
        }));

    // Stays hidden until the capital-flow item is chosen. It overlaps the pie panel's area,
    // starting at 370.
    _capitalFlowView = new themes::CapitalFlowRingView(QRectF(0, kRingTop, w, kRingHeight), _headView);
    _capitalFlowView->setBackgroundColor(kBackground);
    _capitalFlowView->setHidden(true);
}

ui::View *EventMonitorScreen::createPieChartView()
{
    const qreal w = ui::Screen::width();
    _pieChartBackView = new ui::View();
    // Example: on a 375-wide screen, the panel is 255 high.
    _pieChartBackView->setFrame(0, kPieTop, w, w / 3 + kPieExtra);
    _pieChartBackView->setBackgroundColor(kBackground);
    _pieChartBackView->setClipsToBounds(true);
    const qreal panelWidth = _pieChartBackView->bounds().width();
    auto *title = new ui::Label(QStringLiteral("影响力分布"), _pieChartBackView);
    title->setFrame(10, 10, panelWidth, 20);
    title->setFont(core::baseui::adaptiveFont(kPieTitleFontSize));
    title->setTextColor(kWhite);
    title->setTextAlignment(Qt::AlignLeft);
    _pieChartView = new ui::PieChartView(_pieChartBackView);
    _pieChartView->setFrame(_pieChartBackView->bounds());
    const float radius = float(w) / 6.0f;
    // A radius of W/6 makes the pie W/3 across, with its top 25 below the panel's top. Example: at
    // 375 wide, the radius is 62.5, the centre y is 87.5 and the pie ends at 150. The legends then
    // start at 175, and three rows end exactly at 255.
    _pieChartView->setPieRadius(qreal(radius));
    _pieChartView->setPieCenter(QPointF(_pieChartBackView->bounds().center().x(), qreal(radius + 25.0f)));
    // Slices are read back through numberOfSlicesInPieChart and the methods that follow, from
    // `_sliceDataSource`.
    _pieChartView->setDataSource(this);
    return _pieChartBackView;
}

void EventMonitorScreen::addDividerViewWithFrame(const QRectF &frame)
{
    auto *band = new ui::View(_headView);
    band->setFrame(frame);
    band->setBackgroundColor(kBand);
}

// Rows are found by tag kLegendTagBase + i. A missing row is created with its frame and colour;
// every row then gets the current record. This lets repeated calls reuse existing rows.
void EventMonitorScreen::addPieChartIndicationView()
{
    if (_sliceDataSource.isEmpty() || !_pieChartBackView)
        return;
    const qreal w = ui::Screen::width();
    const qreal panelWidth = _pieChartBackView->bounds().width();
    for (int i = 0; i < _sliceDataSource.size(); ++i) {
        auto *row = qobject_cast<themes::PieLegendRowView *>(_pieChartBackView->viewWithTag(kLegendTagBase + i));
        if (!row) {
            row = new themes::PieLegendRowView(legendFrame(i, w, panelWidth), _pieChartBackView);
            row->setTag(kLegendTagBase + i);
            // Uses the same index mod 8 as colorForSliceAtIndex, so legend and slice colours
            // agree.
            row->setIndicationColor(arrAliceColor()[std::size_t(i) % arrAliceColor().size()]);
            row->show();
        }
        row->setupViewWithModel(_sliceDataSource.at(i));
    }
}

// Counts tags upward from kLegendTagBase until the first one that is missing. This works because
// rows are created in index order.
QList<themes::PieLegendRowView *> EventMonitorScreen::legendRows() const
{
    QList<themes::PieLegendRowView *> rows;
    if (!_pieChartBackView)
        return rows;
    for (int i = 0;; ++i) {
        auto *row = qobject_cast<themes::PieLegendRowView *>(_pieChartBackView->viewWithTag(kLegendTagBase + i));
        if (!row)
            return rows;
        rows.append(row);
    }
}

int EventMonitorScreen::numberOfSlicesInPieChart()
{
    return int(_sliceDataSource.size());
}

// An index out of range yields 0 rather than failing.
double EventMonitorScreen::valueForSliceAtIndex(int index)
{
    return index >= 0 && index < _sliceDataSource.size() ? double(_sliceDataSource.at(index).countValue()) : 0;
}

QColor EventMonitorScreen::colorForSliceAtIndex(int index)
{
    // More slices than colours take the palette's colours in turn.
    return arrAliceColor()[std::size_t(std::max(index, 0)) % arrAliceColor().size()];
}

// Selected: blue and bold. Unselected: grey and regular. Both use the bar font size.
void EventMonitorScreen::styleCapitalItem(int index, bool selected)
{
    _powerCapitalSegment->setTextColor(selected ? kBlue : kTextGrey, index);
    _powerCapitalSegment->setTextFont(selected ? core::baseui::adaptiveBoldFont(kBarFontSize)
                                               : core::baseui::adaptiveFont(kBarFontSize),
                                      index);
}

// Selected: orange bold text on the kBand background. Unselected: white regular text on the dark
// background.
void EventMonitorScreen::styleMediumItem(int index, bool selected)
{
    _segmentView->setTextColor(selected ? kOrange : kWhite, index);
    _segmentView->setTextFont(selected ? core::baseui::adaptiveBoldFont(kBarFontSize) : core::baseui::adaptiveFont(kBarFontSize),
                              index);
    _segmentView->setBackGroundColor(selected ? kBand : kBackground, index);
}

void EventMonitorScreen::selectCapitalItem(int index)
{
    // Only 0 and 1 are accepted, and a repeat is ignored. This keeps the +100 and -100 header
    // changes paired, so the height only ever toggles between the base value and the base plus
    // 100.
    if (!_powerCapitalSegment || index == _capitalItem || index < 0 || index > kCapitalFlowItem)
        return;
    styleCapitalItem(index, true);
    styleCapitalItem(_capitalItem, false);
    _powerCapitalSegment->setSelectedIndex(index);
    _capitalItem = index;
    QRectF frame = _headView->frame();
    if (index == kCapitalFlowItem) {
        frame.setHeight(frame.height() + kCapitalFlowGrowth);
        _headView->setFrame(frame);
        _capitalFlowView->setHidden(false);
        // Today's flow is fetched only once a stock code is known.
        if (!eCode().isEmpty())
            getTodayCapital();
    } else {
        _capitalFlowView->setHidden(true);
        frame.setHeight(frame.height() - kCapitalFlowGrowth);
        _headView->setFrame(frame);
    }
    // The host table must reload so it picks up the new header height and the post rows. rowCount
    // gives none while the capital flow is shown.
    reloadParentTable();
}

} // namespace alerts
