// The candlestick chart's touch side: crosshair, pinch zoom, the pane tap and the
// two menus, with what each sends to the local gateway.
#include "Classes/Component/DropDownMenu.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/QuoteCharts/CandleReadoutView.h"
#include "Classes/QuoteCharts/MovingAverageBarView.h"
#include "Classes/QuoteCharts/IndicatorPaneView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PinchGesture.h"
#include "Platform/UI/TouchTracker.h"
#include "Platform/UI/Window.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"
#include "tests/Classes/QuoteCharts/CandlestickTestSupport.h"

#include <QTimer>

namespace {

using namespace qmtest;
using Phase = ui::Touch::Phase;

class CandlestickInteractionTest : public ChartTest {
protected:
    // Clears the log first so frames left from setup don't count, then polls until the newest
    // want.size() frames equal want, in order. Frames sent earlier by the same operation are
    // allowed. While fewer frames than want have arrived, the tail cannot equal want, so the wait
    // keeps polling until kChartWaitMs runs out. On failure it prints every frame.
    void expectSends(const std::function<void()> &operation, const QStringList &want)
    {
        gateway().clearLog();
        operation();
        // Recomputed on each poll because frames reach the log asynchronously after operation()
        // returns.
        const auto tail = [&] { return gateway().wsFrames().mid(gateway().wsFrames().size() - want.size()); };
        EXPECT_TRUE(QTest::qWaitFor([&] { return tail() == want; }, kChartWaitMs))
            << gateway().wsFrames().join('\n').toStdString();
    }
};

TEST_F(CandlestickInteractionTest, CrosshairFollowsOneFingerOverThePriceArea)
{
    auto vc = marketHost();
    quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
    ui::TouchTracker *touch = chart.touchTracker();
    QList<QJsonArray> published;
    QList<bool> cursor;
    // published records each row the chart sends while a finger moves, and cursor records each
    // show or hide of the crosshair. The checks below compare against the last entry and the
    // count.
    const qmtest::ScopedSubscription d1 = chart.touchMoveSignal().subscribe([&](const QJsonArray &row) { published.append(row); });
    const qmtest::ScopedSubscription d2 = chart.showCursorValue().subscribe([&](bool shown) { cursor.append(shown); });

    touch->send(Phase::Began, QPointF(50, 100));
    // With an empty series, a touch over the price area must not raise the crosshair.
    EXPECT_FALSE(chart.isShowCursor()) << "no bars, no crosshair";
    touch->send(Phase::Ended, QPointF(50, 100));

    // Each candle is time, open, high, low, close. Across the four bars the high is 12 and the low
    // is 9.5, which is the 2.5 span that per divides by.
    const QList<QJsonArray> rows{candle(1735747200, 10, 12, 9.5, 11), candle(1735833600, 11, 11.5, 10, 10.5),
                                 candle(1735920000, 10.5, 11, 10, 10.8), candle(1736006400, 10.8, 11, 10, 10.2)};
    chart.refreshView(klinePart(rows));
    const QRectF r = chart.clientRect;
    // per is pixels per price unit, so a close c sits at top + (12 − c)·per. For example, the
    // first bar's close of 11 lies one per below the top.
    const double per = r.height() / 2.5;
    const struct {
        const char *name;
        Phase phase;
        QPointF point;
        int index;
        double reference;
    } steps[] = {
        {"first bar: its own open", Phase::Began, {11, 100}, 0, 10},
        {"second bar: its own open", Phase::Moved, {17, 100}, 1, 11},
        {"third bar: the previous close", Phase::Moved, {23, 100}, 2, 10.5},
        {"right of the last bar: the last bar", Phase::Moved, {200, 100}, 3, 10.8},
        {"over the pane: frozen", Phase::Moved, {11, 250}, 3, 10.8},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        touch->send(s.phase, s.point);
        EXPECT_TRUE(chart.isShowCursor());
        EXPECT_EQ(chart.cursor().index, s.index);
        // A cursor row has eight cells, and cell 7 is the reference price. The first two bars use
        // their own open; later bars use the close before, so bar 2 gets bar 1's 10.5 and bar 3
        // gets bar 2's 10.8.
        ASSERT_EQ(chart.cursor().row.size(), 8);
        EXPECT_DOUBLE_EQ(chart.cursor().row.at(7).toDouble(), s.reference);
        EXPECT_EQ(published.constLast(), chart.cursor().row);
        // The expected x puts bars 6 wide from x 10, so bar i centres at 13 + 6i: 13, 19, 25, 31.
        // Touches at 11, 17 and 23 fall inside bars 0, 1 and 2. A touch at 200, past the last bar,
        // clamps to bar 3.
        EXPECT_DOUBLE_EQ(chart.cursor().verticalX, 10 + (2 * s.index + 1) * 3);
        EXPECT_NEAR(chart.cursor().horizontalY, r.y() + (12 - rows.at(s.index).at(4).toDouble()) * per, 1e-3);
        EXPECT_NEAR(chart.cursorVerLine()->frame().x(), chart.cursor().verticalX, 0.01);
        EXPECT_NEAR(chart.cursorHorLine()->frame().y(), chart.cursor().horizontalY, 0.01);
        EXPECT_FALSE(chart.cursorVerLine()->isHidden());
        // While the crosshair shows, the start time label is hidden and the current time label
        // shows the held bar's time.
        EXPECT_TRUE(chart.startTimeLabel()->isHidden());
        EXPECT_EQ(chart.currentTimeLabel()->text(), chart.getTimeAtIndex(s.index));
        // The time sits on the line, its whole text inside its frame.
        const QRectF time = chart.currentTimeLabel()->frame();
        EXPECT_NEAR(time.center().x(), chart.cursor().verticalX, 0.01);
        EXPECT_GE(time.width(), chart.currentTimeLabel()->sizeThatFits(QSizeF(r.width(), time.height())).width());
        // The same for every bar because all four candles share candle()'s default volume.
        EXPECT_EQ(chart.turnoverLabel()->text(), "成交量10手");
    }
    // Five steps but four rows: the move over the pane keeps bar 3 and publishes nothing.
    EXPECT_EQ(published.size(), 4) << "the frozen move publishes nothing";
    touch->send(Phase::Ended, QPointF(11, 250));
    EXPECT_FALSE(chart.isShowCursor());
    EXPECT_TRUE(chart.cursorVerLine()->isHidden());
    EXPECT_FALSE(chart.startTimeLabel()->isHidden());
    // The first false comes from the touch made before any bars, the true from the first step, and
    // the last false from lifting the finger.
    EXPECT_EQ(cursor, QList<bool>({false, true, false}));

    // Outside the price area, or with two fingers, nothing starts.
    touch->send(Phase::Began, QPointF(50, 250));
    EXPECT_FALSE(chart.isShowCursor());
    touch->send(Phase::Ended, QPointF(50, 250));
    // The third argument is the touch count; a two-finger touch must not start the crosshair.
    touch->send(Phase::Began, QPointF(50, 100), 2);
    EXPECT_FALSE(chart.isShowCursor());
    d1.dispose();
    d2.dispose();
}

TEST_F(CandlestickInteractionTest, CrosshairFeedsBothReadoutBars)
{
    auto vc = marketHost();
    ui::Window window(QSize(375, 667));
    quotecharts::CandlestickChartView chart(QRectF(0, 40, 375, 402), vc.get(), &window);
    quotecharts::CandleReadoutView head(QRectF(0, 0, 375, 40), &window);
    // Wires the published rows into the head bar, so the head bar shows whatever bar the crosshair
    // holds.
    const qmtest::ScopedSubscription d = chart.touchMoveSignal().subscribe([&](const QJsonArray &row) { head.setupViewWithDatas(row); });
    chart.refreshDataWithCode("SH600000", 6);
    // Both the bars and the averages must have arrived; otherwise the MA5 label would still show
    // its placeholder.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.dataSource().size() == 160 && chart.maDataSource().size() == 160; },
                                kChartWaitMs));
    chart.touchTracker()->send(Phase::Began, QPointF(200, 150));
    const int index = chart.cursor().index;
    // The head bar's close and the strip's MA5 both come from the held bar, MA5 being JieGuo[0],
    // at two decimals.
    EXPECT_EQ(head.closeLabel()->text(), QStringLiteral("收 %1").arg(chart.dataSource().at(index).at(4).toDouble(), 0, 'f', 2));
    const double ma5 = chart.maDataSource().at(index).value("JieGuo").toArray().at(0).toDouble();
    EXPECT_EQ(chart.maLabelView()->ma5Label()->text(), QStringLiteral("MA5:%1").arg(ma5, 0, 'f', 2));
    saveScreenshot(&window, "kline-crosshair-readouts");
    chart.touchTracker()->send(Phase::Ended, QPointF(200, 150));
    d.dispose();
}

// The moving-average bar's texts for an averages row, one line.
std::string averageTexts(const QJsonObject &row)
{
    // Builds the text the strip should show from the first four JieGuo values, two decimals each,
    // for example "MA5:7.77 10:8.77 20:9.77 30:10.77".
    const QJsonArray values = row.value("JieGuo").toArray();
    const char *const names[] = {"MA5:", "10:", "20:", "30:"};
    QStringList texts;
    for (int i = 0; i < 4; ++i)
        texts.append(QString::fromLatin1(names[i]) + QString::number(values.at(i).toDouble(), 'f', 2));
    return texts.join(' ').toStdString();
}

std::string shownAverages(const quotecharts::CandlestickChartView &chart)
{
    const quotecharts::MovingAverageBarView *bar = chart.maLabelView();
    // Reads the strip's four labels in the same order and with the same separator as averageTexts,
    // so the two can be compared directly.
    return QStringList{bar->ma5Label()->text(), bar->ma10Label()->text(), bar->ma20Label()->text(), bar->ma30Label()->text()}
        .join(' ')
        .toStdString();
}

// While a crosshair is held on another market's daily chart, the averages pushed meanwhile
// never put the newest day's figures beside the bar it names: the bar reads the held bar's
// row, fresh from the push when the newest bar is the one held.
TEST_F(CandlestickInteractionTest, AHeldCrosshairKeepsTheAveragesOfItsBarWhilePushesArrive)
{
    auto vc = marketHost(core::baseui::MarketType::Global);
    ui::Window window(QSize(375, 667));
    auto *chart = new quotecharts::CandlestickChartView(QRectF(0, 40, 375, 402), vc.get(), &window);
    window.makeKeyAndVisible();
    chart->refreshDataWithCode("SH600000", 6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart->dataSource().size() == 160 && chart->maDataSource().size() == 160; },
                                kChartWaitMs));
    const QRectF r = chart->clientRect;
    const qreal y = r.center().y();
    // Sets the next /indicator/calc reply to one row whose MA values rise by 1 from ma5, pushes it
    // with tick(), and then waits until the newest averages row carries ma5. It returns false if
    // the push never lands.
    const auto pushAverages = [&](double ma5) {
        gateway().setNextMarketData("/indicator/calc", indicatorData({{ma5, ma5 + 1, ma5 + 2, ma5 + 3, 0, 0}}));
        gateway().tick();
        return QTest::qWaitFor(
            [&] { return chart->maDataSource().constLast().value("JieGuo").toArray().at(0).toDouble() == ma5; },
            kChartWaitMs);
    };

    qmtest::Finger finger(chart);
    finger.press(QPointF(r.center().x(), y));
    ASSERT_TRUE(chart->isShowCursor());
    const int held = chart->cursor().index;
    // The held bar must not be the newest; otherwise the push would rightly change the shown
    // averages and the check below would prove nothing.
    ASSERT_LT(held, chart->maDataSource().size() - 1);
    const std::string heldAverages = averageTexts(chart->maDataSource().at(held));
    EXPECT_EQ(shownAverages(*chart), heldAverages);
    ASSERT_TRUE(pushAverages(1.11));
    // The push changed only the newest row, so the strip must still read the held bar's row.
    EXPECT_EQ(shownAverages(*chart), heldAverages) << "another day's averages beside the held bar";

    // On the newest bar, the averages pushed for it show at once.
    finger.move(QPointF(std::floor(r.right() - 2), y));
    ASSERT_EQ(chart->cursor().index, chart->maDataSource().size() - 1);
    EXPECT_EQ(shownAverages(*chart), averageTexts(chart->maDataSource().constLast()));
    ASSERT_TRUE(pushAverages(7.77));
    // 7.77 pushed gives 7.77, 8.77, 9.77 and 10.77, which shows the pushed row is read at once
    // while the crosshair is held.
    EXPECT_EQ(shownAverages(*chart), "MA5:7.77 10:8.77 20:9.77 30:10.77");
    EXPECT_TRUE(chart->isShowCursor());
    saveScreenshot(&window, "kline-crosshair-held-through-pushes");

    finger.release(QPointF(std::floor(r.right() - 2), y));
    EXPECT_FALSE(chart->isShowCursor());
    // Once the finger lifts, the volume text returns to the newest bar: its volume cell divided by
    // 100 in integer division, then formatted by SettingsStore.
    EXPECT_EQ(chart->turnoverLabel()->text(),
              QStringLiteral("成交量%1手").arg(core::storage::SettingsStore::getFormatStringByValue(
                  chart->dataSource().constLast().at(5).toInteger() / 100)));
}

// An indicator's reply that comes while the crosshair is held shows the held bar's values;
// the read-out returns to the newest bar when the finger lifts.
TEST_F(CandlestickInteractionTest, AnIndicatorReplyWhileTheCrosshairIsHeldShowsTheHeldBar)
{
    auto vc = marketHost();
    ui::Window window(QSize(375, 667));
    auto *chart = new quotecharts::CandlestickChartView(QRectF(0, 40, 375, 402), vc.get(), &window);
    window.makeKeyAndVisible();
    chart->refreshDataWithCode("SH600000", 6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart->dataSource().size() == 160 && chart->maDataSource().size() == 160; },
                                kChartWaitMs));
    const QRectF r = chart->clientRect;
    // Formats the three values the same way the chart's read-out line does, at three decimals.
    const auto readout = [&](const QJsonArray &values) {
        return QStringLiteral("DIF:%1 DEA:%2 MACD:%3")
            .arg(values.at(0).toDouble(), 0, 'f', 3)
            .arg(values.at(1).toDouble(), 0, 'f', 3)
            .arg(values.at(2).toDouble(), 0, 'f', 3)
            .toStdString();
    };
    // The reply is held back long enough for the finger to come down first.
    gateway().setDelay(300);
    // Sends the MACD request while the gateway holds replies for 300 ms.
    chart->updateTechIndicatorWithIndex(quotecharts::CandlestickChartView::MACD);
    qmtest::Finger finger(chart);
    finger.press(r.center());
    ASSERT_TRUE(chart->isShowCursor());
    // Guards the order the test depends on: if the reply beat the finger, the held-bar path would
    // not be exercised.
    ASSERT_TRUE(chart->techLineView()->techDataSource().isEmpty()) << "the reply came before the finger";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chart->techLineView()->techDataSource().isEmpty(); }, kChartWaitMs));
    // Resets the delay so later requests in the fixture are not slowed.
    gateway().setDelay(0);
    const int held = chart->cursor().index;
    // With 160 bars, 159 is the newest, so the held bar must be an older one for its values to
    // differ from the default read-out.
    ASSERT_LT(held, 159);
    EXPECT_EQ(chart->turnoverLabel()->text().toStdString(), readout(chart->getTechValueAtIndex(held)));

    finger.release(r.center());
    EXPECT_EQ(chart->turnoverLabel()->text().toStdString(), readout(chart->getTechValueAtIndex(159)));
}

TEST_F(CandlestickInteractionTest, OnAFlatWindowTheHorizontalLineRunsThroughTheCandles)
{
    auto vc = marketHost();
    ui::Window window(QSize(375, 667));
    quotecharts::CandlestickChartView chart(QRectF(0, 40, 375, 402), vc.get(), &window);
    quotecharts::CandleReadoutView head(QRectF(0, 0, 375, 40), &window);
    const qmtest::ScopedSubscription d = chart.touchMoveSignal().subscribe([&](const QJsonArray &row) { head.setupViewWithDatas(row); });
    // Three bars at 12 that fall out of the window on the left, then a window of bars at 10.12.
    const QRectF r = chart.clientRect;
    // fit is the number of whole bars that fit the client width at the current pitch, and so the
    // number drawn.
    const int fit = int(r.width() / chart.fKSize);
    QList<QJsonArray> rows;
    // Three extra bars at 12 come first and scroll out on the left. This leaves only bars at 10.12
    // in view, and the vertical scale must come from those visible bars alone.
    for (int i = 0; i < fit + 3; ++i) {
        const double price = i < 3 ? 12 : 10.12;
        rows.append(candle(1735747200 + qint64(i) * 86400, price, price, price, price));
    }
    chart.refreshView(klinePart(rows));
    const double middle = r.y() + r.height() / 2;
    // Only the last fit rows are drawn, and a flat window puts every body on the vertical middle.
    ASSERT_EQ(chart.drawing().candles.size(), fit);
    for (const quotecharts::ChartCandle &c : chart.drawing().candles)
        EXPECT_NEAR(c.body.center().y(), middle, 0.01);

    for (const int bar : {0, fit / 2, fit - 1}) {
        SCOPED_TRACE(bar);
        // Touches the horizontal centre of visible bar `bar`. Because three rows sit off screen,
        // visible bar k is row k + 3.
        chart.touchTracker()->send(bar == 0 ? Phase::Began : Phase::Moved, QPointF(r.x() + (bar + 0.5) * chart.fKSize, 100));
        ASSERT_TRUE(chart.isShowCursor());
        EXPECT_EQ(chart.cursor().index, bar + 3);
        EXPECT_NEAR(chart.cursor().horizontalY, middle, 0.01);
        EXPECT_NEAR(chart.cursorHorLine()->frame().y(), middle, 0.01);
    }
    window.show();
    saveScreenshot(&window, "kline-flat-window-crosshair");
    chart.touchTracker()->send(Phase::Ended, QPointF(r.x() + 1, 100));
    d.dispose();
}

TEST_F(CandlestickInteractionTest, PinchStepsThePitchOncePerThrottle)
{
    auto vc = marketHost();
    quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
    chart.refreshView(klinePart(risingCandles(160)));
    ui::PinchGesture *pinch = chart.pinch();
    // Each call waits until the throttle allows a zoom, applies one pinch and returns the pitch it
    // left.
    const auto step = [&](qreal factor) {
        // Each step waits out the throttle first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return chart.bShouldZoom(); }, kChartWaitMs));
        pinch->zoomBy(factor, QPointF(100, 100));
        return chart.fKSize;
    };
    // In these cases each accepted zoom moves the pitch by 0.5 whatever the factor. 9.5 goes to
    // 10, and a second zoom in stays at 10, the top.
    chart.fKSize = 9.5;
    EXPECT_EQ(step(1.2), 10);
    EXPECT_EQ(step(1.2), 10);
    // The pane below takes the same pitch as the candles.
    EXPECT_EQ(chart.techLineView()->kSize(), 10);
    EXPECT_EQ(chart.drawing().candles.size(), 26);
    pinch->finish();
    chart.fKSize = 2.5;
    // 2.5 goes to 2 on zooming out, and zooming again stays at 2, the bottom.
    EXPECT_EQ(step(0.8), 2);
    EXPECT_EQ(step(0.8), 2);
    pinch->finish();

    // Two steps within the throttle count once; the timer re-arms the zoom.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.bShouldZoom(); }, kChartWaitMs));
    chart.fKSize = 6;
    pinch->zoomBy(1.1, QPointF(100, 100));
    pinch->zoomBy(1.1, QPointF(100, 100));
    // Two zooms inside the throttle move 6 only once, to 6.5. The 50 ms timer then re-arms the
    // zoom.
    EXPECT_EQ(chart.fKSize, 6.5);
    EXPECT_TRUE(chart.zoomThrottle()->isActive());
    EXPECT_EQ(chart.zoomThrottle()->interval(), 50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.bShouldZoom(); }, kChartWaitMs));
    pinch->zoomBy(1.1, QPointF(100, 100));
    EXPECT_EQ(chart.fKSize, 7);
    // A new touch re-arms it at once.
    pinch->zoomBy(1.1, QPointF(100, 100));
    EXPECT_EQ(chart.fKSize, 7);
    // A new touch beginning re-arms the zoom without waiting for the timer, so the next pinch
    // steps at once from 7 to 7.5.
    chart.touchTracker()->send(Phase::Began, QPointF(100, 260));
    EXPECT_TRUE(chart.bShouldZoom());
    pinch->zoomBy(1.1, QPointF(100, 100));
    EXPECT_EQ(chart.fKSize, 7.5);
    pinch->finish();
}

TEST_F(CandlestickInteractionTest, TappingThePaneWalksThroughTheIndicators)
{
    auto vc = marketHost();
    ui::Window window(QSize(375, 667));
    window.makeKeyAndVisible();
    quotecharts::CandlestickChartView chart(QRectF(0, 40, 375, 402), vc.get(), &window);
    chart.refreshDataWithCode("SH600000", 6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.dataSource().size() == 160; }, kChartWaitMs));
    // The %1 placeholder takes the indicator name and %2 takes the qid.
    const QString calc = QStringLiteral("/indicator/calc?obj=SH600000&type=ind&name=%1&period=1day&start=-160&split=1&qid=%2");
    // Each row lists the frames expected at the end of one tap. In these rows, each indicator step
    // cancels the qid of the step before and then its own before it requests, and the return to
    // volume only cancels the last indicator's qid.
    const struct {
        const char *name;
        QStringList sends;
        int paneType;
        const char *title;
    } taps[] = {
        {"capital flow", {"/cancel?qid=47", "/cancel?qid=43",
                          "/quote/l2stat?obj=SH600000&field=ShiJian,DaDanLiuRuJinE,DaDanLiuChuJinE&start=-1&count=-160&qid=43&sub=1"},
         quotecharts::IndicatorPaneView::Capital, "资金流向"},
        {"MACD", {"/cancel?qid=43", "/cancel?qid=47", calc.arg("MACD").arg(47)}, quotecharts::IndicatorPaneView::MACD, "MACD"},
        {"KDJ", {"/cancel?qid=47", "/cancel?qid=48", calc.arg("KDJ").arg(48)}, quotecharts::IndicatorPaneView::KDJ, "KDJ"},
        {"RSI", {"/cancel?qid=48", "/cancel?qid=49", calc.arg("RSI").arg(49)}, quotecharts::IndicatorPaneView::RSI, "RSI"},
        {"BOLL", {"/cancel?qid=49", "/cancel?qid=50", calc.arg("BOLL").arg(50)}, quotecharts::IndicatorPaneView::BOLL, "BOLL"},
        {"back to volume", {"/cancel?qid=50"}, quotecharts::IndicatorPaneView::Volume, "成交量"},
    };
    bool first = true;
    for (const auto &t : taps) {
        SCOPED_TRACE(t.name);
        expectSends([&] {
            // Taps after the first call changeTechIndicator directly, the handler a pane tap
            // triggers.
            if (!first) {
                chart.changeTechIndicator();
                return;
            }
            // The first tap goes through real input on the pane.
            first = false;
            // Converts the pane's bounds to window coordinates so tapAt hits the pane itself.
            const QRectF pane = chart.techLineView()->convertRect(chart.techLineView()->bounds(), &window);
            qmtest::tapAt(&window, pane.center().toPoint());
        }, t.sends);
        // The pane turns to capital flow at the tap, and to an indicator with its answer: the
        // capital rows come later.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const quotecharts::IndicatorPaneView *pane = chart.techLineView();
            // The type must match first. Capital then waits for its rows, an indicator waits for
            // its reply, and volume has nothing to wait for.
            if (pane->techLineType != t.paneType)
                return false;
            if (t.paneType == quotecharts::IndicatorPaneView::Capital)
                return !pane->capitalRows().isEmpty();
            return t.paneType == quotecharts::IndicatorPaneView::Volume || !pane->techDataSource().isEmpty();
        }, kChartWaitMs));
        EXPECT_EQ(chart.techButton()->title(), QString::fromUtf8(t.title));
        // The indicator menu's selection must follow each step, so opening it shows the current
        // pane.
        EXPECT_EQ(chart.existingTechDropMenu()->selectedIndex(), chart.currentTechType());
        if (t.paneType != quotecharts::IndicatorPaneView::Volume)
            saveScreenshot(&chart, QStringLiteral("kline-pane-%1").arg(t.name));
    }
    // After the last step's cancel, nothing else was sent while waiting, so no tap sent twice.
    EXPECT_EQ(framesSoFar(gateway()), QStringList{"/cancel?qid=50"}) << "each tap sends once";

    auto other = marketHost(core::baseui::MarketType::Global);
    quotecharts::CandlestickChartView global(kChartFrame, other.get(), nullptr);
    gateway().clearLog();
    // On a Global market chart a pane tap does not move off volume and no indicator menu is built.
    global.changeTechIndicator();
    EXPECT_EQ(global.currentTechType(), quotecharts::CandlestickChartView::Volume);
    EXPECT_EQ(global.existingTechDropMenu(), nullptr);
}

TEST_F(CandlestickInteractionTest, TheMenusOpenOnTheKeyWindowAndReloadWithTheChosenAdjustment)
{
    auto vc = marketHost();
    ui::Window window(QSize(375, 667));
    window.makeKeyAndVisible();
    quotecharts::CandlestickChartView chart(QRectF(0, 100, 375, 402), vc.get(), &window);
    chart.refreshDataWithCode("SH600000", 6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.maDataSource().size() == 160; }, kChartWaitMs));
    saveScreenshot(&window, "kline-daily-volume");

    qmtest::tap(chart.techButton());
    component::DropDownMenu *tech = chart.existingTechDropMenu();
    ASSERT_NE(tech, nullptr);
    // The indicator menu sits on the key window rather than inside the chart, so it can extend
    // past the chart's frame.
    EXPECT_EQ(tech->parentWidget(), &window);
    EXPECT_FALSE(tech->isHidden());
    EXPECT_EQ(tech->arrowOrientation(), component::DropDownMenu::ArrowAtBottom);
    const QRectF button = chart.techButton()->convertRect(chart.techButton()->bounds(), &window);
    // The chart sits at y 100 and the button 11 below its client area, so its window top is 100 +
    // clientRect.bottom + 11.
    EXPECT_NEAR(button.top(), 100 + chart.clientRect.bottom() + 11, 1);
    // Drawn (the tap's turn of the loop ran its pass): the arrow's tip, under the box, 10 above the button.
    tech->displayIfNeeded();
    // The arrow points down from the box: the box bottom plus the arrow's size ends 10 above the
    // button.
    EXPECT_NEAR(tech->buttonMainView()->frame().bottom() + tech->arrowSize(), button.top() - 10, 1);
    saveScreenshot(&window, "kline-indicator-menu");
    tech->setHidden(true);

    qmtest::tap(chart.maLabelView()->drButton());
    component::DropDownMenu *dr = chart.existingDropMenu();
    ASSERT_NE(dr, nullptr);
    EXPECT_FALSE(dr->isHidden());
    // Unlike the indicator menu, the adjustment menu is a child of the chart itself.
    EXPECT_EQ(dr->parentWidget(), &chart);
    dr->displayIfNeeded();
    saveScreenshot(&window, "kline-adjustment-menu");

    // Choosing item 1 cancels these qids, then re-requests the bars on qid 37 and the averages on
    // qid 40 with split=2, each after cancelling its own qid.
    QStringList want = cancelTexts({27, 41, 28, 29, 37, 40, 43});
    want << "/cancel?qid=37"
         << "/quote/kline?obj=SH600000&period=1day&start=-1&count=-160&sub=0&qid=37&split=2"
         << "/cancel?qid=40"
         << "/indicator/calc?obj=SH600000&start=-160&period=1day&name=MA&parameter=P1=5,P2=10,P3=20,P4=30,P5=60,P6=120&sub=0&qid=40&split=2";
    expectSends([&] { qmtest::tap(dr->buttonAt(1)); }, want);
    // Item 1 becomes adjustment type 1 and appears in the requests as split=2.
    EXPECT_EQ(chart.currentDRKlineType(), 1);
    EXPECT_EQ(chart.maLabelView()->drButton()->title(), "后复权");
    EXPECT_TRUE(dr->isHidden());
    // Waits for the reloaded bars so their frames cannot leak into the check below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.dataSource().size() == 160; }, kChartWaitMs));

    // The chosen item again only hides the menu.
    qmtest::tap(chart.maLabelView()->drButton());
    EXPECT_FALSE(dr->isHidden());
    gateway().clearLog();
    // tapTakenBy confirms the item itself took the tap; a tap on the menu's backdrop would also
    // hide it and would hide a failure.
    EXPECT_TRUE(qmtest::tapTakenBy(dr->buttonAt(1))) << "the item, not the menu around it (which also hides it)";
    EXPECT_TRUE(dr->isHidden());
    EXPECT_TRUE(framesSoFar(gateway()).isEmpty());
}

TEST_F(CandlestickInteractionTest, AChartScrolledAboveTheWindowOpensTheMenuBelowTheButton)
{
    auto vc = marketHost();
    ui::Window window(QSize(375, 667));
    window.makeKeyAndVisible();
    // The chart starts 50 above the window, which leaves no room for the menu above the button.
    quotecharts::CandlestickChartView chart(QRectF(0, -50, 375, 402), vc.get(), &window);
    // Shows the tech button directly, which builds the indicator menu without any tap.
    chart.showTechButton();
    component::DropDownMenu *tech = chart.existingTechDropMenu();
    ASSERT_NE(tech, nullptr);
    EXPECT_EQ(tech->arrowOrientation(), component::DropDownMenu::ArrowOnTop);
    const QRectF button = chart.techButton()->convertRect(chart.techButton()->bounds(), &window);
    // With the arrow on top, the menu opens 10 below the button's bottom edge.
    EXPECT_NEAR(tech->point().y(), button.bottom() + 10, 1);
}

} // namespace
