// The influence charts as computed data: the columns of both types with their axes,
// capital bars, dates and crosshair, the legend row, the pie view, and the
// capital-flow ring. The app's clock is 2024-05-06 (a Monday) 00:30 in Beijing.
#include "Classes/Core/Models/InfluenceSourceCountRecord.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Themes/CapitalFlowRingView.h"
#include "Classes/Themes/InfluenceColumnsView.h"
#include "Classes/Themes/PieLegendRowView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PieChartView.h"
#include "Platform/UI/TouchTracker.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/TimeZoneScope.h"

#include <QImage>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace {

const QDate kToday(2024, 5, 6);

// Each case runs on a device in Beijing and on one far west of it, where the app's
// clock (00:30 in Beijing) still reads Sunday.
class InfluenceChartsTest : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override { foundation::Clock::setNow(QDateTime(kToday, QTime(0, 30), QTimeZone(8 * 3600))); }
    void TearDown() override { foundation::Clock::setNow(std::nullopt); }

    static QList<core::models::InfluenceRecord> series(const QList<double> &effects)
    {
        QList<core::models::InfluenceRecord> out;
        for (double e : effects) {
            core::models::InfluenceRecord p;
            p.effect = e;
            out.append(p);
        }
        return out;
    }
    static QList<core::models::InfluenceRecord> thirtyDays()
    {
        QList<double> effects;
        for (int i = 0; i < 30; ++i)
            effects.append(0.01 + i * 0.001);
        return series(effects);
    }
    // Beijing midnight of the day `daysAgo` before today, in ms, as the capital map's key.
    static QString dayKey(int daysAgo)
    {
        return QString::number(QDateTime(kToday.addDays(-daysAgo), QTime(0, 0), QTimeZone(8 * 3600)).toMSecsSinceEpoch());
    }
    static QStringList texts(const QList<ui::Label *> &labels)
    {
        QStringList out;
        for (ui::Label *label : labels)
            out.append(label->text());
        return out;
    }

    qmtest::TimeZoneScope _zone{GetParam()};
};

TEST_P(InfluenceChartsTest, AxisTopIsTheNextWholeTenPercent)
{
    struct Case {
        const char *name;
        QList<double> effects;
        float top;
    };
    const Case cases[] = {
        {"8.5 %", {0.01, 0.085}, 0.1f},
        {"12.34 %", {0.1234, 0.02}, 0.2f},
        {"19.5 %", {0.195}, 0.3f},
        {"9 %", {0.09}, 0.2f},
        {"negative only", {-0.5}, 0.1f},
        {"empty", {}, 0.1f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(themes::InfluenceColumnsView::axisMaximumOf(series(c.effects)), c.top);
    }
}

TEST_P(InfluenceChartsTest, ColumnsScaleToTheAxisAndSitInTheirSlots)
{
    themes::InfluenceColumnsView view(QRectF(0, 0, 375, 200), 0);
    EXPECT_EQ(view.getPowerRect(), QRectF(50, 20, 315, 160));
    EXPECT_EQ(texts(view.powerAxisLabels()), QStringList(6, "--"));
    EXPECT_EQ(view.powerNameLabel()->text(), "影响力");

    view.refreshViewWithDatas(series({0.1234}));
    EXPECT_EQ(texts(view.powerAxisLabels()), (QStringList{"20.00%", "16.00%", "12.00%", "8.00%", "4.00%", "0.00%"}));
    ASSERT_EQ(view.columnRects().size(), 1);
    EXPECT_NEAR(view.columnRects().first().height(), double(0.1234f) / double(0.2f) * 160, 1e-6);
    EXPECT_NEAR(view.columnRects().first().bottom(), 180, 1e-9);

    view.refreshViewWithDatas(thirtyDays());
    const double width = 315.0 / 61;
    EXPECT_DOUBLE_EQ(view.columnWidth(), width);
    const QList<QRectF> columns = view.columnRects();
    ASSERT_EQ(columns.size(), 30);
    for (int i : {0, 14, 29})
        EXPECT_DOUBLE_EQ(columns.at(i).x(), 50 + (2 * i + 1) * width);
    EXPECT_DOUBLE_EQ(view.columnTops().at(29).x(), 50 + 59 * width + width / 2);

    // The slots are dated from today backwards.
    const auto dates = view.dateTexts();
    ASSERT_EQ(dates.size(), 3);
    EXPECT_EQ(dates.at(0).text, "04/07");
    EXPECT_EQ(dates.at(1).text, "04/22");
    EXPECT_EQ(dates.at(2).text, "05/06");
    EXPECT_DOUBLE_EQ(dates.at(2).rect.x(), 50 + 59 * width - width / 2 - 10);
    EXPECT_DOUBLE_EQ(dates.at(2).rect.y(), 185);

    // An empty series draws nothing and reads 10 % .. 0 %.
    view.refreshViewWithDatas({});
    EXPECT_TRUE(view.columnRects().isEmpty());
    EXPECT_EQ(view.powerAxisLabels().first()->text(), "10.00%");
    EXPECT_EQ(view.powerAxisLabels().last()->text(), "0.00%");
}

TEST_P(InfluenceChartsTest, CapitalBarsRiseRedFallCyanAndScaleOnTheLargerSide)
{
    themes::InfluenceColumnsView view(QRectF(0, 0, 375, 300), 1);
    // u = (300 - 80) / 5 = 44.
    EXPECT_EQ(view.getPowerRect(), QRectF(50, 40, 315, 132));
    EXPECT_EQ(view.capitalRect(), QRectF(50, 192, 315, 88));
    EXPECT_TRUE(view.capitalBars().isEmpty());

    themes::InfluenceColumnsView::CapitalMap map;
    map.insert(dayKey(1), QJsonArray{0, 1300, 1000});   // +300 yesterday (slot 28)
    map.insert(dayKey(10), QJsonArray{0, 0, 500});      // -500 (slot 19)
    map.insert(dayKey(40), QJsonArray{0, 0, 999999});   // outside the 30 days
    view.refreshCapitalChartWithDatas(map);
    EXPECT_EQ(view.largestInflow(), 300);
    EXPECT_EQ(view.largestOutflow(), 500);
    EXPECT_EQ(texts(view.capitalAxisLabels()),
              (QStringList{core::storage::SettingsStore::getFormatStringByValue(300), "0", core::storage::SettingsStore::getFormatStringByValue(-500)}));
    EXPECT_DOUBLE_EQ(view.heightPerCapitalUnit(), 88.0 / 1000);

    const auto bars = view.capitalBars();
    ASSERT_EQ(bars.size(), 30);
    const double middle = 192 + 44;
    const auto &up = bars.at(28);
    EXPECT_FALSE(up.zeroLine);
    EXPECT_EQ(up.color, QColor(255, 0, 0));
    EXPECT_NEAR(up.rect.bottom(), middle, 1e-9);
    EXPECT_NEAR(up.rect.height(), 300 * 88.0 / 1000, 1e-9);
    const auto &down = bars.at(19);
    EXPECT_EQ(down.color, QColor(0, 255, 255));
    EXPECT_NEAR(down.rect.top(), middle, 1e-9);
    EXPECT_NEAR(down.rect.height(), 44, 1e-9);  // 500 fills half the pane
    int zeroLines = 0;
    for (const auto &bar : bars) {
        if (bar.zeroLine) {
            ++zeroLines;
            EXPECT_EQ(bar.color, QColor(Qt::white));
            EXPECT_DOUBLE_EQ(bar.rect.y(), middle);
        }
    }
    EXPECT_EQ(zeroLines, 28);
    EXPECT_EQ(view.plotTitles().at(0).text, "全网影响力（%）");
    EXPECT_EQ(view.plotTitles().at(1).text, "资金流向（元）");
    EXPECT_EQ(view.mainTitleLabel()->text(), "个股全网影响力与资金流向对比");
}

TEST_P(InfluenceChartsTest, CrosshairReadsOutTheSlotUnderTheFinger)
{
    themes::InfluenceColumnsView view(QRectF(0, 0, 375, 300), 1);
    view.refreshViewWithDatas(thirtyDays());
    themes::InfluenceColumnsView::CapitalMap map;
    map.insert(dayKey(0), QJsonArray{0, 2000, 500});
    map.insert(dayKey(2), QJsonArray{0, 700, 700});
    view.refreshCapitalChartWithDatas(map);
    const double width = view.columnWidth();
    const auto slotX = [&](int slot) { return 50 + (2 * slot + 1) * width + width / 2; };

    QList<bool> shown;
    const qmtest::ScopedSubscription d = view.showCursorChanges().subscribe([&](bool b) { shown.append(b); });
    ui::TouchTracker *tracker = view.touchTracker();
    ASSERT_NE(tracker, nullptr);

    // The plot's right margin, past slot 29 (which ends at 50 + 60 widths), reads the last point.
    ASSERT_LT(50 + 60 * width, 363);
    tracker->send(ui::Touch::Phase::Began, QPointF(363, 100));
    EXPECT_TRUE(view.showCursor());
    EXPECT_FALSE(view.cursorVerLine()->isHidden());
    EXPECT_TRUE(view.mainTitleLabel()->isHidden());
    EXPECT_EQ(view.curTimeLabel()->text(), "05/06");
    EXPECT_EQ(view.powerTitleLabel()->text(), QString::asprintf("个股全网影响力：%0.2f%%", (0.01 + 29 * 0.001) * 100));
    EXPECT_EQ(view.capitalTitleLabel()->text(), "资金流向：" + core::storage::SettingsStore::getFormatStringByValue(1500) + "元");
    EXPECT_EQ(view.cursorVerLine()->frame().x(), int(width / 2 + 59 * width + 50));
    EXPECT_DOUBLE_EQ(view.curTimeLabel()->frame().center().x(), view.cursorVerLine()->frame().x());

    struct Case {
        int slot;
        const char *day;
        const char *capital;
    };
    const Case cases[] = {{27, "周六", "资金流向：--"}, {28, "周日", "资金流向：--"}, {1, "04/08", "资金流向：--"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slot);
        tracker->send(ui::Touch::Phase::Moved, QPointF(slotX(c.slot), 250));
        EXPECT_EQ(view.curTimeLabel()->text(), c.day);
        EXPECT_EQ(view.capitalTitleLabel()->text(), c.capital);
        EXPECT_EQ(view.powerTitleLabel()->text(),
                  QString::asprintf("个股全网影响力：%0.2f%%", (0.01 + c.slot * 0.001) * 100));
    }
    // Slot 27 nets in = out: no flow to show.
    tracker->send(ui::Touch::Phase::Moved, QPointF(slotX(27), 100));
    EXPECT_EQ(view.capitalTitleLabel()->text(), "资金流向：--");
    qmtest::saveScreenshot(&view, "power_columns_type1_crosshair");

    // Lifting leaves the crosshair for 5 s; a touch within them hides it at once.
    tracker->send(ui::Touch::Phase::Ended, QPointF(slotX(27), 100));
    EXPECT_FALSE(view.showCursor());
    EXPECT_FALSE(view.cursorVerLine()->isHidden());
    EXPECT_TRUE(view.crosshairTimer()->isActive());
    EXPECT_TRUE(view.crosshairTimer()->isSingleShot());
    EXPECT_EQ(view.crosshairTimer()->interval(), 5000);
    tracker->send(ui::Touch::Phase::Began, QPointF(slotX(10), 100));
    EXPECT_TRUE(view.cursorVerLine()->isHidden());
    EXPECT_FALSE(view.showCursor());
    EXPECT_FALSE(view.crosshairTimer()->isActive());
    tracker->send(ui::Touch::Phase::Ended, QPointF(slotX(10), 100));
    EXPECT_EQ(shown, (QList<bool>{true, false}));

    // Left alone, the timer hides it.
    tracker->send(ui::Touch::Phase::Began, QPointF(slotX(5), 100));
    tracker->send(ui::Touch::Phase::Ended, QPointF(slotX(5), 100));
    ASSERT_FALSE(view.cursorVerLine()->isHidden());
    view.crosshairTimer()->setInterval(1);  // the same timer, run short
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.cursorVerLine()->isHidden(); }, 2000));
    EXPECT_FALSE(view.mainTitleLabel()->isHidden());

    // A touch outside both plots shows nothing.
    tracker->send(ui::Touch::Phase::Began, QPointF(20, 10));
    EXPECT_TRUE(view.cursorVerLine()->isHidden());
    d.dispose();
}

TEST_P(InfluenceChartsTest, CrosshairStaysUnderAFingerMovedThroughTheWindow)
{
    // In a window, where the day under the line reaching past the plot's edges widens the view's widget.
    ui::Window window;
    auto *root = new ui::ViewController();
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    auto *view = new themes::InfluenceColumnsView(QRectF(0, 80, 375, 300), 1, root->view());
    view->refreshViewWithDatas(thirtyDays());
    window.layoutIfNeeded();
    const QRectF plot = view->getPowerRect();
    const qreal slot = 2 * view->columnWidth();
    const qreal end = plot.x() + 30 * slot; // the last day's slot ends here

    qmtest::Finger finger(view);
    finger.press(QPointF(plot.center().x(), plot.center().y()));
    ASSERT_TRUE(view->showCursor());
    for (const qreal x : {plot.left() + 1, plot.left() + slot, plot.center().x(), end - slot, end - 1}) {
        SCOPED_TRACE(x);
        finger.move(QPointF(x, plot.center().y()));
        const qreal line = view->cursorVerLine()->frame().x();
        EXPECT_NEAR(line, x, slot) << "the line stands in the finger's day";
        EXPECT_FALSE(view->curTimeLabel()->isHidden()) << "the read-out shows";
        EXPECT_DOUBLE_EQ(view->curTimeLabel()->frame().center().x(), line);
    }
    finger.release(QPointF(end - 1, plot.center().y()));
    EXPECT_FALSE(view->showCursor()) << "the finger lifted";
}

TEST_P(InfluenceChartsTest, TheAxisLabelsStayWholeAboveTheDayReadOut)
{
    // The event monitor's chart: the day read-out's strip in the backdrop's colour covers
    // the dates under the capital plot, never the axis labels beside it.
    ui::Window window;
    auto *root = new ui::ViewController();
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    auto *view = new themes::InfluenceColumnsView(QRectF(0, 80, 375, 300), 1, root->view());
    view->setBackgroundColor(QColor(40, 40, 40));
    view->refreshViewWithDatas(thirtyDays());
    themes::InfluenceColumnsView::CapitalMap map;
    map.insert(dayKey(1), QJsonArray{0, 0, 3323000000LL});
    view->refreshCapitalChartWithDatas(map);
    window.layoutIfNeeded();
    ui::Label *bottom = view->capitalAxisLabels().last();
    ASSERT_EQ(bottom->text(), core::storage::SettingsStore::getFormatStringByValue(-3323000000LL));
    ASSERT_LT(view->curTimeLabel()->frame().top(), bottom->frame().bottom()) << "the strip reaches into the label";

    // What the chart shows where each axis label stands (the read-out reaching past the
    // chart moves its widget: the places are taken at each look).
    const auto axesShown = [&] {
        QCoreApplication::sendPostedEvents();
        const QImage image = view->grab().toImage();
        QList<QImage> axes;
        for (const ui::Label *label : view->powerAxisLabels() + view->capitalAxisLabels())
            axes.append(image.copy(QRect(label->mapTo(view, QPoint(0, 0)), label->QWidget::size())));
        return axes;
    };
    const QList<QImage> before = axesShown();
    qmtest::Finger finger(view);
    const QRectF plot = view->getPowerRect();
    finger.press(QPointF(plot.right() - view->columnWidth(), plot.center().y()));
    ASSERT_TRUE(view->showCursor());
    ASSERT_FALSE(view->curTimeLabel()->isHidden());
    const QList<QImage> held = axesShown();
    ASSERT_EQ(held.size(), before.size());
    for (qsizetype i = 0; i < held.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(held.at(i), before.at(i)) << "the label is drawn as it was before the crosshair";
    }
    qmtest::saveScreenshot(&window, "power_columns_type1_crosshair_axis");
    finger.release(QPointF(plot.right() - view->columnWidth(), plot.center().y()));
}

TEST_P(InfluenceChartsTest, TypeZeroIgnoresTouchesAndBackgroundColour)
{
    themes::InfluenceColumnsView view(QRectF(0, 0, 375, 200), 0);
    view.refreshViewWithDatas(thirtyDays());
    view.setBackgroundColor(Qt::blue);
    EXPECT_EQ(view.touchTracker(), nullptr);
    view.show();
    qmtest::pressAndReleaseAt(&view, QPoint(200, 100), QPoint(200, 100));
    EXPECT_FALSE(view.showCursor());
    const QImage image = view.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(2, 2)), QColor(40, 40, 40));

    themes::InfluenceColumnsView typeOne(QRectF(0, 0, 375, 300), 1);
    typeOne.setBackgroundColor(Qt::blue);
    EXPECT_EQ(typeOne.curTimeLabel()->backgroundColor(), QColor(Qt::blue));
    EXPECT_EQ(QColor(typeOne.grab().toImage().pixel(2, 2)), QColor(40, 40, 40));
}

TEST_P(InfluenceChartsTest, LegendRowShowsNameCountAndShare)
{
    themes::PieLegendRowView row(QRectF(0, 0, 187.5, 20));
    core::models::InfluenceSourceCountRecord model;
    model.name = QStringLiteral("微博");
    model.count = QStringLiteral("12");
    model.rate = 0.3;
    row.setupViewWithModel(model);
    EXPECT_EQ(row.nameLabel()->text(), "微博");
    EXPECT_EQ(row.numberLabel()->text(), "12");
    EXPECT_EQ(row.percentLabel()->text(), "30.00%");
    EXPECT_EQ(row.colorIndicator()->backgroundColor(), QColor(255, 148, 46));
    row.setIndicationColor(QColor(30, 136, 229));
    EXPECT_EQ(row.colorIndicator()->backgroundColor(), QColor(30, 136, 229));
    // The map form puts the values in as they are.
    row.setupViewWithData({{"name", "微信"}, {"count", "7"}, {"rate", "0.3"}});
    EXPECT_EQ(row.percentLabel()->text(), "0.3");
}

class Counts : public ui::PieChartDataSource {
public:
    QList<double> values;
    int numberOfSlicesInPieChart() override { return int(values.size()); }
    double valueForSliceAtIndex(int index) override { return values.at(index); }
    QColor colorForSliceAtIndex(int index) override { return QColor::fromHsv(index * 40, 200, 200); }
};

TEST_P(InfluenceChartsTest, PieSlicesTakeTheirPartOfTheCounts)
{
    Counts counts;
    ui::PieChartView pie;
    pie.setFrame(0, 0, 200, 200);
    pie.setPieCenter(QPointF(100, 100));
    pie.setPieRadius(60);
    pie.setDataSource(&counts);
    pie.reloadData();
    EXPECT_TRUE(pie.slices().isEmpty());

    counts.values = {30, 10, -5, 20};
    pie.reloadData();
    ASSERT_EQ(pie.slices().size(), 4);
    EXPECT_DOUBLE_EQ(pie.slices().at(0).startDegrees, 0);
    EXPECT_DOUBLE_EQ(pie.slices().at(0).spanDegrees, 180);
    EXPECT_DOUBLE_EQ(pie.slices().at(1).startDegrees, 180);
    EXPECT_DOUBLE_EQ(pie.slices().at(1).spanDegrees, 60);
    EXPECT_DOUBLE_EQ(pie.slices().at(2).spanDegrees, 0);
    EXPECT_DOUBLE_EQ(pie.slices().at(3).startDegrees, 240);
    EXPECT_EQ(pie.slices().at(3).color, counts.colorForSliceAtIndex(3));
    // The first slice starts at 12 o'clock and runs clockwise: right of the top is its colour.
    const QImage image = pie.grab().toImage();
    EXPECT_EQ(image.pixel(130, 60), counts.colorForSliceAtIndex(0).rgb());
    EXPECT_EQ(image.pixel(60, 90), counts.colorForSliceAtIndex(3).rgb());

    counts.values = {0, 0};
    pie.reloadData();
    EXPECT_TRUE(pie.slices().isEmpty());
}

QJsonArray ringRow(qint64 r1, qint64 r2, qint64 r3, qint64 r4, qint64 r5, qint64 r6, qint64 r7, qint64 r8, qint64 r9,
                   qint64 r10)
{
    return QJsonArray{930, r1, r2, r3, r4, r5, r6, r7, r8, r9, r10};
}

TEST_P(InfluenceChartsTest, RingSplitsEachSideIntoItsOrderSizes)
{
    themes::CapitalFlowRingView ring(QRectF(0, 0, 375, 380));
    ring.refreshCapitalFlowWithDatas(ringRow(1000, 2000, 700, 300, 50, 600, 250, 100, 5000, 3000));
    auto d = ring.drawing();
    QStringList sell;
    for (int i = 0; i < 4; ++i)
        sell.append(d.legends.at(i).percent);
    EXPECT_EQ(sell, (QStringList{"10.00", "15.00", "35.00", "40.00"}));
    EXPECT_EQ(d.legends.at(4).percent, "5.00");
    EXPECT_EQ(d.legends.at(7).percent, "30.00");
    EXPECT_EQ(d.legends.at(0).squareText, "特");
    EXPECT_EQ(d.legends.at(7).squareText, "小");

    // The left arcs run from straight down over the left half, small orders first.
    EXPECT_DOUBLE_EQ(d.arcs.at(0).start, M_PI / 2);
    EXPECT_NEAR(d.arcs.at(0).span, 0.40 * M_PI, 1e-6);
    double left = 0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(d.arcs.at(i).start, M_PI / 2 + left, 1e-9);
        left += d.arcs.at(i).span;
    }
    EXPECT_NEAR(left, M_PI, 1e-6);
    EXPECT_EQ(d.arcs.at(0).color, ring.arrayColors().at(3));
    EXPECT_DOUBLE_EQ(d.arcs.at(4).start, 3 * M_PI / 2);
    EXPECT_EQ(d.arcs.at(4).color, ring.arrayColors().at(4));
    EXPECT_EQ(d.centre, QPointF(187.5, 90));
    EXPECT_DOUBLE_EQ(d.radius, 62.5);

    EXPECT_EQ(d.centreText, "资金流入");
    EXPECT_EQ(d.netColor, QColor(255, 0, 0));
    EXPECT_EQ(d.netText, core::storage::SettingsStore::getFormatStringByValue(2000));
    EXPECT_EQ(d.sellTotal, "共2000单");
    EXPECT_EQ(d.buyTotal, "共1000单");
    EXPECT_EQ(d.orderValues, QStringList(8, "--"));

    ring.refreshCapitalFlowWithJunJia(QStringLiteral("10.5"));
    d = ring.drawing();
    EXPECT_EQ(d.orderValues.mid(0, 4), (QStringList{"2100", "3150", "7350", "8400"}));
    // Buy factor 1000 x 10.5 / 100 = 105.
    EXPECT_EQ(d.orderValues.at(4), "525");
    EXPECT_EQ(themes::CapitalFlowRingView::orderSizeLabels().first(), "特大卖单");
    EXPECT_EQ(themes::CapitalFlowRingView::orderSizeLabels().last(), "小买单");
    qmtest::saveScreenshot(&ring, "capital_flow_ring_full");

    // A price that is no number gives 0 for every size.
    ring.refreshCapitalFlowWithJunJia(QStringLiteral("abc"));
    EXPECT_EQ(ring.drawing().orderValues, QStringList(8, "0"));
}

TEST_P(InfluenceChartsTest, RingNetFlowTextAndColour)
{
    struct Case {
        const char *name;
        std::optional<QJsonArray> row;
        QString centre;
        QString net;
        QColor color;
    };
    const Case cases[] = {
        {"no row", std::nullopt, "资金流入", "--", Qt::white},
        {"net 0", ringRow(1, 1, 0, 0, 0, 0, 0, 0, 700, 700), "资金流出", "0", QColor(0, 238, 48)},
        {"net -1.2e8", ringRow(1, 1, 0, 0, 0, 0, 0, 0, 0, 120000000), "资金流出", "-1.20亿", QColor(0, 238, 48)},
        {"net 1", ringRow(1, 1, 0, 0, 0, 0, 0, 0, 1, 0), "资金流入", "1", QColor(255, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        themes::CapitalFlowRingView ring(QRectF(0, 0, 375, 380));
        if (c.row)
            ring.refreshCapitalFlowWithDatas(*c.row);
        const auto d = ring.drawing();
        EXPECT_EQ(d.centreText, c.centre);
        EXPECT_EQ(d.netText, c.net);
        EXPECT_EQ(d.netColor, c.color);
    }
}

TEST_P(InfluenceChartsTest, RingEmptyShortAndBadRows)
{
    themes::CapitalFlowRingView ring(QRectF(0, 0, 375, 380));
    auto d = ring.drawing();
    for (const auto &item : d.legends)
        EXPECT_EQ(item.percent, "--");
    for (const auto &arc : d.arcs)
        EXPECT_EQ(arc.span, 0);
    EXPECT_EQ(d.sellTotal, "共0单");
    EXPECT_EQ(d.buyTotal, "共0单");
    qmtest::saveScreenshot(&ring, "capital_flow_ring_empty");

    // A short row reads 0 for the missing fields: each side is all small orders.
    ring.refreshCapitalFlowWithDatas(QJsonArray{930, 5, 7});
    ring.refreshCapitalFlowWithJunJia(QStringLiteral("10"));
    d = ring.drawing();
    EXPECT_EQ(d.legends.at(3).percent, "100.00");
    EXPECT_EQ(d.legends.at(7).percent, "100.00");
    EXPECT_EQ(d.legends.at(0).percent, "0.00");
    EXPECT_EQ(d.sellTotal, "共7单");
    EXPECT_EQ(d.buyTotal, "共5单");
    EXPECT_EQ(d.orderValues.at(3), "70");
    EXPECT_EQ(d.centreText, "资金流出");

    // A bad row (the large share below the extra-large one) keeps its texts but draws
    // an arc of no length, and the next arc starts where the previous one ended.
    ring.refreshCapitalFlowWithDatas(ringRow(1, 1, 0, 0, 0, 600, 200, 300, 0, 0));
    d = ring.drawing();
    EXPECT_EQ(d.legends.at(1).percent, "-10.00");
    EXPECT_EQ(d.arcs.at(2).span, 0);  // layer 2 takes item 1
    EXPECT_NEAR(d.arcs.at(3).start, d.arcs.at(2).start, 1e-12);

    ring.endRefreshView();
    EXPECT_FALSE(ring.dataSource().has_value());
    EXPECT_FALSE(ring.junJia().has_value());
    EXPECT_EQ(ring.drawing().netText, "--");
}

// The cross under the ring, one point wide, fills one row and one column of pixels at its full
// grey, on an odd and an even width alike.
TEST(CapitalFlowRingTest, TheCrossLinesAreOneCrispPixel)
{
    const QColor grey(125, 125, 125);
    for (const int width : {375, 376}) {
        SCOPED_TRACE(width);
        themes::CapitalFlowRingView ring(QRectF(0, 0, width, 380));
        ring.setBackgroundColor(Qt::black);
        ring.show();
        const QImage image = ring.grab().toImage();
        ASSERT_EQ(image.devicePixelRatio(), 1);
        const std::string ground = QColor(Qt::black).name().toStdString();
        // Across at 180, between the ring and the totals below it.
        constexpr int kAcross = 180;
        const int x = 50;
        EXPECT_EQ(image.pixelColor(x, kAcross).name().toStdString(), grey.name().toStdString());
        EXPECT_EQ(image.pixelColor(x, kAcross - 1).name().toStdString(), ground);
        EXPECT_EQ(image.pixelColor(x, kAcross + 1).name().toStdString(), ground);
        // Down the middle, above the totals.
        const int down = int(std::floor(width / 2.0));
        const int y = kAcross + 3;
        EXPECT_EQ(image.pixelColor(down, y).name().toStdString(), grey.name().toStdString());
        EXPECT_EQ(image.pixelColor(down - 1, y).name().toStdString(), ground);
        EXPECT_EQ(image.pixelColor(down + 1, y).name().toStdString(), ground);
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, InfluenceChartsTest, ::testing::ValuesIn(qmtest::kMarketTestZones), qmtest::zoneTestName);

} // namespace
