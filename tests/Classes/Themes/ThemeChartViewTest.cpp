// The theme chart: geometry, the influence and index axes, the 50-day walk, the cursor's
// slot and read-outs, the capital scale and the touch handling with its 5 s hide.
#include "Classes/QuoteCharts/IndicatorPaneView.h"
#include "Classes/Themes/ThemeChartLayout.h"
#include "Classes/Themes/ThemeChartView.h"
#include "Classes/Themes/ThemeDetailViewModel.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TouchTracker.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/TimeZoneScope.h"

#include <QTimer>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Rows are stamped at 15:00 in this zone, and dayMap reads their dates back in it, so a row's day
// never shifts with the machine's zone.
const QTimeZone kZone("Asia/Shanghai");
// The layouts' today: slot 49 is this Friday and slot s is s − 49 days from it, so slot 0 is
// 2024-03-22 and slot 24 is 2024-04-15, the three time-axis labels.
const QDate kFriday(2024, 5, 10);
// Per the first case of PanesFollowTheWidthAndHeight, this size gives a step of 6 and panes 300 ×
// 140 at x = 50.
constexpr QSizeF kPhone(375, 530);

core::models::InfluenceRecord point(double effect)
{
    core::models::InfluenceRecord model;
    model.effect = effect;
    return model;
}

// Effects rise linearly from `first`; series(50) runs 0.0100, 0.0102, … 0.0198, so slot 49 reads
// 1.98%.
QList<core::models::InfluenceRecord> series(int count, double first = 0.01, double step = 0.0002)
{
    QList<core::models::InfluenceRecord> list;
    for (int i = 0; i < count; ++i)
        list.append(point(first + step * i));
    return list;
}

// The time first, then `close` four times and two 1s; closeAt and the tests read element 4.
QJsonArray row(const QDate &day, double close)
{
    return QJsonArray{QDateTime(day, QTime(15, 0), kZone).toSecsSinceEpoch(), close, close, close, close, 1, 1};
}

// The "data"[0] element of a K-line reply holding these rows.
QJsonArray replyElement(const QJsonArray &rows)
{
    // The nesting takeIndexReply digs through: the element's "data", its first pair, then that
    // pair's object's "data".
    const QJsonObject table{{"data", QJsonArray{QJsonArray{"B$993002", QJsonObject{{"data", rows}}}}}};
    return QJsonArray{table};
}

// Weekday rows ending on `last`, oldest first, closes 1000 + the row's index.
QJsonArray weekdayRows(const QDate &last, int count)
{
    QList<QDate> days;
    // Walks back day by day, skipping Saturdays and Sundays (dayOfWeek 6 and 7); e.g. last Friday
    // 05-10 and count 5 give Monday 05-06 to Friday 05-10 with closes 1000 to 1004.
    for (QDate d = last; days.size() < count; d = d.addDays(-1)) {
        if (d.dayOfWeek() <= 5)
            days.prepend(d);
    }
    QJsonArray rows;
    for (int i = 0; i < days.size(); ++i)
        rows.append(row(days.at(i), 1000 + i));
    return rows;
}

QMap<QString, QJsonArray> dayMap(const themes::ThemeChartLayout &layout, const QJsonArray &rows)
{
    QMap<QString, QJsonArray> map;
    for (const QJsonValue value : rows) {
        const QJsonArray r = value.toArray();
        // Keys each row by the layout's own dayKey, the key computeIndex looks days up by.
        map.insert(layout.dayKey(QDateTime::fromSecsSinceEpoch(qint64(r.at(0).toDouble()), kZone).date()), r);
    }
    return map;
}

double closeAt(const themes::ThemeChartLayout &layout, int slot)
{
    // Element 4 of the slot's drawn row, where row() puts the close.
    return layout.indexDrawDataSource().at(slot).at(4).toDouble();
}

TEST(ThemeChartLayoutCases, PanesFollowTheWidthAndHeight)
{
    struct Case {
        QSizeF size;
        int step;
        qreal paneWidth;
        qreal paneHeight;
    };
    // The pane width is 50 slots of the step (6 × 50 = 300, 5 × 50 = 250); panes are 30 apart
    // below a top at y = 30, and the third case's height is a third of 530.
    for (const Case &c : {Case{{375, 530}, 6, 300, 140}, Case{{320, 530}, 5, 250, 140}, Case{{414, 640}, 6, 300, 530.0 / 3}}) {
        const themes::ThemeChartLayout layout(c.size, kFriday);
        EXPECT_EQ(layout.iXStep(), c.step);
        EXPECT_EQ(layout.rClientRect(), QRectF(50, 30, c.paneWidth, c.paneHeight));
        EXPECT_EQ(layout.indexRect(), QRectF(50, 60 + c.paneHeight, c.paneWidth, c.paneHeight));
        EXPECT_EQ(layout.techRect(), QRectF(50, 90 + 2 * c.paneHeight, c.paneWidth, c.paneHeight));
    }
    const themes::ThemeChartLayout layout(kPhone, kFriday);
    EXPECT_EQ(layout.timeAxisTexts(), (QStringList{"2024-03-22", "2024-04-15", "2024-05-10"}));
}

TEST(ThemeChartLayoutCases, InfluenceAxisHasHeadroomAndTwoDecimalSteps)
{
    themes::ThemeChartLayout layout(kPhone, kFriday);
    // With no series every influence label is a placeholder.
    EXPECT_EQ(layout.powerScaleTexts(), (QStringList{"--%", "--%", "--%", "--%"}));
    EXPECT_FALSE(layout.setPowerSeries({point(0.02)})) << "one point is no series";
    // The extremes 0.0123 and 0.0234 widen to 0.01 and 0.03; four labels then split the 0.02 range
    // in thirds: 3.00, 2.33, 1.67, 1.00%.
    ASSERT_TRUE(layout.setPowerSeries({point(0.0123), point(0.0234), point(0.015)}));
    EXPECT_FLOAT_EQ(layout.maxPower(), 0.03F);
    EXPECT_FLOAT_EQ(layout.minPower(), 0.01F);
    EXPECT_EQ(layout.powerScaleTexts(), (QStringList{"3.00%", "2.33%", "1.67%", "1.00%"}));
    const QPolygonF line = layout.powerLine();
    ASSERT_EQ(line.size(), 3);
    // y = pane top 30 + height 140 − (effect − min) × 140 / range.
    EXPECT_NEAR(line.at(0).y(), 30 + 140 - (0.0123 - 0.01) * 140 / 0.02, 1e-3);
    // The third point stands two steps right of the pane's left edge: 50 + 2 × 6.
    EXPECT_EQ(line.at(2).x(), 62);
    // An empty series is refused like a single point, and the three drawn points stay.
    EXPECT_FALSE(layout.setPowerSeries({}));
    EXPECT_EQ(layout.influences().size(), 3) << "a short series leaves the drawn one";
}

TEST(ThemeChartLayoutCases, TheDayWalkCarriesWeekendsAndStartsFromAnEarlierRow)
{
    // Today a Sunday: the window opens on Sunday 2024-03-24, whose nearest row is the
    // Friday before the window.
    const QDate sunday(2024, 5, 12);
    themes::ThemeChartLayout layout(kPhone, sunday);
    // Sixty weekdays back from 05-10 reach before 03-22, so the window's first day has an earlier
    // row to step back to.
    const QJsonArray rows = weekdayRows(QDate(2024, 5, 10), 60);
    layout.takeIndexReply(replyElement(rows));
    const QMap<QString, QJsonArray> map = dayMap(layout, rows);
    // 30 is the influence series' length, which bounds the stroke checked below.
    layout.computeIndex(map, 30);
    ASSERT_EQ(layout.indexDrawDataSource().size(), 50);
    const double fridayBefore = map.value(layout.dayKey(QDate(2024, 3, 22))).at(4).toDouble();
    EXPECT_EQ(closeAt(layout, 0), fridayBefore) << "the first day steps back to the map's earlier row";
    // Consecutive weekday rows differ by 1 in close, so Monday's is Friday's plus one.
    EXPECT_EQ(closeAt(layout, 1), closeAt(layout, 0) + 1) << "Monday 03-25 has its own row";
    // Slot 47 is Friday 05-10, 48 Saturday, 49 Sunday.
    EXPECT_EQ(closeAt(layout, 48), closeAt(layout, 47)) << "Saturday carries Friday";
    EXPECT_EQ(closeAt(layout, 49), closeAt(layout, 47)) << "Sunday too";

    // The points: one per day, the outline only as far as the influence series goes.
    EXPECT_EQ(layout.indexPoints().size(), 50);
    // One step of 6 per slot: slot 49 sits at 50 + 294 = 344.
    EXPECT_EQ(layout.indexPoints().at(49).x(), 50 + 49 * 6);
    EXPECT_EQ(layout.indexStroke().size(), 30);
    EXPECT_EQ(layout.indexArea().size(), 53);
}

TEST(ThemeChartLayoutCases, DaysBeforeAnyRowAreZero)
{
    themes::ThemeChartLayout layout(kPhone, kFriday);
    // Twenty weekdays reach back only to mid-April, so the window's first days have no row at or
    // before them.
    const QJsonArray rows = weekdayRows(kFriday, 20);
    layout.takeIndexReply(replyElement(rows));
    layout.computeIndex(dayMap(layout, rows), 50);
    // A day without a row is a 7-element row whose close is zero.
    EXPECT_EQ(closeAt(layout, 0), 0);
    EXPECT_EQ(layout.indexDrawDataSource().at(0).size(), 7);
    // The last of the 20 rows: 1000 + 19.
    EXPECT_EQ(closeAt(layout, 49), 1019);
    // Zero lies far below the axis minimum, so its point falls under the pane.
    EXPECT_GT(layout.indexPoints().at(0).y(), layout.indexRect().bottom()) << "drawn below the pane, clipped by it";
}

TEST(ThemeChartLayoutCases, IndexAxisSkipsTheFirstRowsOnlyWhenThereAreEnough)
{
    struct Case {
        const char *name;
        int rows;
        float min;
        float max;
    };
    // With 17 rows or more the first 16 are left out of the axis; the top gets a fifth of the
    // range as headroom: rows 17 to 50 give 1016 to 1049 + 33 × 0.2 = 1055.6, and 10 rows 1000 to
    // 1009 + 9 × 0.2.
    const QList<Case> cases{
        {"50 rows: rows 17 to 50", 50, 1016, 1049 + 33 * 0.2F},
        {"17 rows: the 17th alone", 17, 1016, 1016},
        {"10 rows: all of them", 10, 1000, 1009 + 9 * 0.2F},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        themes::ThemeChartLayout layout(kPhone, kFriday);
        const QJsonArray rows = weekdayRows(kFriday, c.rows);
        layout.takeIndexReply(replyElement(rows));
        layout.computeIndex(dayMap(layout, rows), 50);
        EXPECT_FLOAT_EQ(layout.minValue(), c.min);
        EXPECT_FLOAT_EQ(layout.maxValue(), c.max);
        const float top = c.max;
        // Labels drop the fraction, so 1055.6 shows as 1055.
        EXPECT_EQ(layout.indexScaleTexts().first(), QString::number(int(std::trunc(top))));
        EXPECT_EQ(layout.indexScaleTexts().last(), QString::number(int(std::trunc(c.min))));
    }
}

TEST(ThemeChartLayoutCases, AFlatIndexRunsAlongTheMiddle)
{
    themes::ThemeChartLayout layout(kPhone, kFriday);
    QJsonArray rows;
    // The same 30 weekdays, each closing at 1000.
    for (const QJsonValue v : weekdayRows(kFriday, 30))
        rows.append(row(QDateTime::fromSecsSinceEpoch(qint64(v.toArray().at(0).toDouble()), kZone).date(), 1000));
    layout.takeIndexReply(replyElement(rows));
    layout.computeIndex(dayMap(layout, rows), 50);
    // Pane top 200, height 140: trunc(200 + 138 / 2) = 269.
    const qreal middle = std::trunc(layout.indexRect().y() + (layout.indexRect().height() - 2) / 2);
    // The 30 rows begin Monday 04-01, slot 10, so every slot from 20 has a close of 1000.
    for (qsizetype i = 20; i < 50; ++i)
        EXPECT_EQ(layout.indexPoints().at(i).y(), middle) << i;
    EXPECT_EQ(layout.indexScaleTexts(), (QStringList{"1000", "1000", "1000", "1000"}));
}

TEST(ThemeChartLayoutCases, ALaterReplyReplacesTheLastRowOnlyWhenItHasOne)
{
    themes::ThemeChartLayout layout(kPhone, kFriday);
    layout.takeIndexReply(replyElement(weekdayRows(kFriday, 5)));
    // A one-row reply for the last day swaps that row's close for 7 and keeps the count.
    layout.takeIndexReply(replyElement(QJsonArray{row(kFriday, 7)}));
    ASSERT_EQ(layout.indexDataSource().size(), 5);
    EXPECT_EQ(layout.indexDataSource().last().at(4).toDouble(), 7);
    layout.takeIndexReply(replyElement(weekdayRows(kFriday, 3)));
    EXPECT_EQ(layout.indexDataSource().size(), 5);
    // An element without "data" yields no rows to take.
    layout.takeIndexReply(QJsonArray{QJsonObject{}});
    EXPECT_EQ(layout.indexDataSource().size(), 5) << "rows that cannot be found change nothing";
}

TEST(ThemeChartLayoutCases, EveryReadoutFollowsTheTouchedSlot)
{
    themes::ThemeChartLayout layout(kPhone, kFriday);
    const QJsonArray rows = weekdayRows(kFriday, 50);
    layout.takeIndexReply(replyElement(rows));
    layout.computeIndex(dayMap(layout, rows), 50);
    // The callback gets the slot, so slot 10 reads "10.00亿", while slot 0's zero reads "0".
    const auto capital = [](int day) { return qint64(day) * 100000000; };
    struct Case {
        const char *name;
        int points;
        qreal x;
        int slot;
    };
    // The slot is the step the x falls in, (x − 50) / 6 rounded down, held to the last point of a
    // shorter series: x = 50 + 240 would be slot 40 but reads slot 9 with 10 points.
    const QList<Case> cases{
        {"first step", 50, 50, 0},
        {"middle of step 10", 50, 50 + 10 * 6 + 3, 10},
        {"right-most step", 50, 50 + 49 * 6 + 5, 49},
        {"past the end of a 10-point series", 10, 50 + 40 * 6, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(layout.setPowerSeries(series(c.points)));
        const themes::ThemeCursorReadout readout = layout.cursorAt(c.x, capital);
        EXPECT_EQ(readout.slot, c.slot);
        EXPECT_EQ(readout.lineX, 50 + c.slot * 6);
        EXPECT_EQ(readout.power, QString::asprintf("全网影响力：%0.2f%%", series(c.points).at(c.slot).effect * 100));
        EXPECT_EQ(readout.capital, QStringLiteral("资金流向：%1元").arg(c.slot == 0 ? "0" : QString::number(c.slot) + ".00亿"));
        EXPECT_EQ(readout.index, QStringLiteral("题材点数：%1").arg(int(closeAt(layout, c.slot))));
        // Dates count back from Friday: slot 9 is 40 days earlier.
        EXPECT_EQ(readout.date, kFriday.addDays(c.slot - 49).toString("yyyy-MM-dd"));
    }
}

// Each case runs on a device in Beijing and on one far west of it.
class ThemeChartViewTest : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        // 00:30 in Beijing: still Thursday west of it.
        foundation::Clock::setNow(QDateTime(kFriday, QTime(0, 30), kZone));
    }
    void TearDown() override
    {
        // Clears the fixed time so later tests see the real clock.
        foundation::Clock::setNow(std::nullopt);
    }
    themes::ThemeDetailViewModel &holder() { return *_holder; }
    // The zone named by the test's parameter, set for the fixture's life.
    qmtest::TimeZoneScope _zone{GetParam()};

    // A chart with 50 influence points, 50 index rows and the capital of 50 days.
    void fill(themes::ThemeChartView &chart)
    {
        holder().setPowerDataSource(series(50));
        const QJsonArray rows = weekdayRows(kFriday, 50);
        QMap<QString, QJsonArray> map;
        for (const QJsonValue v : rows)
            map.insert(holder().dayKeyOfSeconds(qint64(v.toArray().at(0).toDouble())), v.toArray());
        holder().setMapKlineData(map);
        QMap<QString, qint64> capital;
        for (int back = 0; back < 50; ++back)
            capital.insert(kFriday.addDays(-back).toString("yyyy-MM-dd"), back == 3 ? -120000000 : 1000000 * back);
        holder().setMapCapitalData(capital);
        chart.refreshViewWithDatas(series(50));
        chart.refreshIndexViewWithDatas(replyElement(rows));
        chart.refreshCapitalViewWithDatas({QJsonArray{1, 2}});
    }

    std::shared_ptr<themes::ThemeDetailViewModel> _holder = std::make_shared<themes::ThemeDetailViewModel>();
};

TEST_P(ThemeChartViewTest, LabelsShowTheAxesAndTheCapitalScaleCarriesOneMinus)
{
    themes::ThemeChartView chart(QRectF(0, 0, 375, 530), _holder);
    EXPECT_EQ(chart.titleLabel()->text(), "该题材全网影响力与题材指数对比");
    EXPECT_EQ(chart.timeAxisTexts(), (QStringList{"2024-03-22", "2024-04-15", "2024-05-10"}));
    // The third pane: 90 + 2 × 140 = 370 down.
    EXPECT_EQ(chart.techLineView()->frame(), QRectF(50, 370, 300, 140));
    fill(chart);
    EXPECT_EQ(chart.powerScaleTexts().first(), chart.layout().powerScaleTexts().first());
    EXPECT_NE(chart.indexScaleTexts().first(), "--%");
    // The largest inflow, 49 million, tops the scale as 4900万; zero sits between; the one outflow,
    // −1.20亿, is the bottom.
    EXPECT_EQ(chart.capitalScaleTexts(), (QStringList{"4900万", "0", "-1.20亿"}));
    qmtest::saveScreenshot(&chart, "theme_chart");
}

TEST_P(ThemeChartViewTest, ATouchShowsTheCursorWithTheDaysReadoutsAndItHidesFiveSecondsAfterLifting)
{
    themes::ThemeChartView chart(QRectF(0, 0, 375, 530), _holder);
    fill(chart);
    QList<bool> down;
    const qmtest::ScopedSubscription watching = chart.showCursorValue().changes().subscribe([&](const bool &v) { down.append(v); });
    ui::TouchTracker *touch = chart.touchTracker();

    // Nothing happens left of the panes: no cursor and no change on showCursorValue.
    touch->send(ui::Touch::Phase::Began, QPointF(10, 100)); // left of the panes
    EXPECT_FALSE(chart.cursorIsShow());
    touch->send(ui::Touch::Phase::Ended, QPointF(10, 100));

    // x = 328 is slot 46, Tuesday 05-07, the day of the outflow, in either zone.
    touch->send(ui::Touch::Phase::Began, QPointF(50 + 46 * 6 + 2, 250)); // index pane, slot 46
    EXPECT_TRUE(chart.cursorIsShow());
    EXPECT_TRUE(chart.titleLabel()->isHidden());
    EXPECT_EQ(chart.cursorVerLine()->frame().x(), 50 + 46 * 6);
    EXPECT_EQ(chart.capitalLabel()->text(), "资金流向：-1.20亿元");
    EXPECT_EQ(chart.currentTimeLabel()->text(), "2024-05-07");
    EXPECT_EQ(chart.currentTimeLabel()->center().x(), 50 + 46 * 6);
    EXPECT_EQ(chart.indexLabel()->text(),
              QStringLiteral("题材点数：%1").arg(int(chart.layout().indexDrawDataSource().at(46).at(4).toDouble())));
    touch->send(ui::Touch::Phase::Moved, QPointF(50 + 49 * 6 + 5, 100));
    EXPECT_EQ(chart.powerLabel()->text(), QString::asprintf("全网影响力：%0.2f%%", series(50).at(49).effect * 100));
    EXPECT_EQ(chart.currentTimeLabel()->text(), "2024-05-10");
    // The hide timer runs only once the finger has lifted.
    EXPECT_FALSE(chart.crossHiddenTimer()->isActive());

    touch->send(ui::Touch::Phase::Ended, QPointF(50 + 49 * 6 + 5, 100));
    // Only the touch inside the panes changed the value: true as it began, false as it lifted.
    EXPECT_EQ(down, (QList<bool>{true, false}));
    EXPECT_TRUE(chart.cursorIsShow()) << "stays after the finger lifts";
    ASSERT_TRUE(chart.crossHiddenTimer()->isActive());
    EXPECT_EQ(chart.crossHiddenTimer()->interval(), 5000);
    EXPECT_TRUE(chart.crossHiddenTimer()->isSingleShot());
    qmtest::saveScreenshot(&chart, "theme_chart_cursor");
    // Fires the one-shot at once instead of waiting 5 s.
    chart.crossHiddenTimer()->start(1);
    EXPECT_TRUE(qmtest::waitFor([&] { return !chart.cursorIsShow(); }));
    EXPECT_FALSE(chart.titleLabel()->isHidden());

    // A tap while it shows hides it at once.
    touch->send(ui::Touch::Phase::Began, QPointF(100, 100));
    touch->send(ui::Touch::Phase::Ended, QPointF(100, 100));
    ASSERT_TRUE(chart.cursorIsShow());
    // The first tap reshowed the cursor; this second touch, while it shows, hides it and stops the
    // timer.
    touch->send(ui::Touch::Phase::Began, QPointF(100, 100));
    EXPECT_FALSE(chart.cursorIsShow());
    EXPECT_FALSE(chart.crossHiddenTimer()->isActive());
}

TEST_P(ThemeChartViewTest, TheCursorStaysUnderAFingerMovedThroughTheWindow)
{
    // In a window, where the day's read-outs reaching past the chart's edges widen its widget.
    ui::Window window;
    auto *root = new ui::ViewController();
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    auto *chart = new themes::ThemeChartView(QRectF(0, 60, 375, 530), _holder, root->view());
    fill(*chart);
    window.layoutIfNeeded();
    const QRectF panes = chart->getPowerLineRect();
    // 300 / 50 = 6 per slot.
    const qreal slot = panes.width() / 50;

    qmtest::Finger finger(chart);
    finger.press(QPointF(panes.center().x(), 100));
    ASSERT_TRUE(chart->cursorIsShow());
    // Both edges, the middle, and where the date under the line reaches out.
    for (const qreal x : {panes.left() + 1, 52.0, 100.0, panes.center().x(), 200.0, 330.0, panes.right() - 1}) {
        SCOPED_TRACE(x);
        finger.move(QPointF(x, 100));
        const qreal line = chart->cursorVerLine()->frame().x();
        EXPECT_LE(line, x) << "the line stands at the start of the finger's day";
        EXPECT_GT(line + slot, x);
        EXPECT_FALSE(chart->currentTimeLabel()->isHidden()) << "the read-out shows";
        // The date label centres on the cursor line even near the edges.
        EXPECT_EQ(chart->currentTimeLabel()->center().x(), line);
    }
    finger.release(QPointF(panes.right() - 1, 100));
    // The value follows the finger, while the cursor itself stays until the timer.
    EXPECT_FALSE(chart->showCursorValue().current()) << "the finger lifted";
}

// Runs every case once per zone in kMarketTestZones, named by zoneTestName.
INSTANTIATE_TEST_SUITE_P(Zones, ThemeChartViewTest, ::testing::ValuesIn(qmtest::kMarketTestZones),
                         qmtest::zoneTestName);

} // namespace
