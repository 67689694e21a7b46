// The chart container: which chart shows after which tap or menu pick, with which
// period, what it asks the charts, and the read-out bars of the crosshairs.
#include "Classes/QuoteCharts/ChartContainerView.h"

#include "Classes/Component/DropDownMenu.h"
#include "Classes/Component/SegmentButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/QuoteCharts/CandleReadoutView.h"
#include "Classes/QuoteCharts/CandlestickChartView.h"
#include "Classes/QuoteCharts/IntradayReadoutView.h"
#include "Classes/QuoteCharts/FiveDayChartView.h"
#include "Classes/QuoteCharts/IntradayChartView.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TouchTracker.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"
#include "tests/Classes/QuoteCharts/ChartFixtures.h"
#include "tests/Classes/QuoteCharts/ChartTestSupport.h"
#include "tests/support/TestHelpers.h"

#include <QTimeZone>

#include <cmath>

namespace {

using namespace qmtest;
using quotecharts::style::kAccent;
using quotecharts::style::kLabel;

const QRectF kFrame(0, 0, 375, 442);

class ChartContainerViewTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        qmres::init();
    }

    std::unique_ptr<quotecharts::ChartContainerView> make(core::baseui::MarketType marketType)
    {
        _host = marketHost(marketType);
        auto container = std::make_unique<quotecharts::ChartContainerView>(kFrame, _host.get(), nullptr);
        container->show();
        container->layoutIfNeeded();
        container->segmentView()->layoutIfNeeded();
        return container;
    }

    void tap(quotecharts::ChartContainerView &container, int item)
    {
        component::SegmentButton *button = container.segmentView()->buttons().at(item);
        qmtest::tap(button);
    }

    void pick(quotecharts::ChartContainerView &container, int item)
    {
        ui::Button *button = container.dropMenu()->buttonAt(item);
        qmtest::tap(button);
    }

    static QString title(quotecharts::ChartContainerView &c, int i) { return c.segmentView()->getTextAtIndex(i); }
    static QColor colour(quotecharts::ChartContainerView &c, int i)
    {
        return c.segmentView()->buttons().at(i)->titleLabel()->textColor();
    }
    // Which chart shows: "m" intraday, "5" five-day, "k" candlestick.
    static QString showing(quotecharts::ChartContainerView &c)
    {
        QString s;
        if (!c.intradayChartView()->isHidden())
            s += "m";
        if (!c.fiveDayChartView()->isHidden())
            s += "5";
        if (!c.candlestickChartView()->isHidden())
            s += "k";
        return s;
    }

    std::unique_ptr<ui::ViewController> _host;
};

TEST_F(ChartContainerViewTest, AShareTapsAndMinutePicksSwitchChartsAndPeriods)
{
    auto c = make(core::baseui::MarketType::AShare);
    EXPECT_EQ(c->periodTitles(), QStringList({"分时", "五日", "日K", "周K", "月K", "分钟"}));
    EXPECT_EQ(showing(*c), "m");
    EXPECT_EQ(c->segmentView()->selectedIndex(), 0);
    EXPECT_EQ(colour(*c, 0), kAccent);
    EXPECT_EQ(colour(*c, 1), kLabel);

    c->refreshDataWithCode("SH600000");
    EXPECT_TRUE(waitForFrame("/quote/min?obj=SH600000&sub=0&qid=27")) << "a fresh container refreshes the intraday chart";
    EXPECT_EQ(c->candlestickChartView()->refreshCount(), 0);

    gateway().clearLog();
    tap(*c, 0);
    EXPECT_EQ(showing(*c), "m");
    EXPECT_TRUE(gateway().wsFrames().isEmpty()) << "a tap on the selected item does nothing";

    tap(*c, 5);
    ASSERT_NE(c->dropMenu(), nullptr);
    EXPECT_FALSE(c->dropMenu()->isHidden());
    EXPECT_EQ(c->segmentView()->selectedIndex(), 0) << "the menu decides";
    EXPECT_EQ(title(*c, 5), "分钟");
    EXPECT_EQ(showing(*c), "m");

    pick(*c, 1);
    EXPECT_TRUE(c->dropMenu()->isHidden());
    EXPECT_EQ(showing(*c), "k");
    EXPECT_EQ(c->currentKlineType(), 2);
    EXPECT_EQ(c->candlestickChartView()->currentKLineType(), 2);
    EXPECT_EQ(c->candlestickChartView()->sCode(), "SH600000");
    EXPECT_EQ(title(*c, 5), "15分钟");
    EXPECT_EQ(colour(*c, 5), kAccent);
    EXPECT_EQ(colour(*c, 0), kLabel);
    EXPECT_EQ(c->segmentView()->selectedIndex(), 5);
    EXPECT_TRUE(c->intradayChartView()->dataSource().isEmpty()) << "the intraday chart was ended";

    tap(*c, 2);
    EXPECT_EQ(title(*c, 5), "分钟");
    EXPECT_EQ(showing(*c), "k");
    EXPECT_EQ(c->currentKlineType(), 6);
    EXPECT_EQ(c->candlestickChartView()->currentKLineType(), 6);
    EXPECT_EQ(c->candlestickChartView()->endCount(), 0) << "a period change does not end the candlestick chart";
    EXPECT_EQ(colour(*c, 2), kAccent);
    EXPECT_EQ(colour(*c, 5), kLabel);

    tap(*c, 1);
    EXPECT_EQ(showing(*c), "5");
    EXPECT_EQ(c->candlestickChartView()->endCount(), 1);
    EXPECT_TRUE(waitForFrame("/quote/kline?obj=SH600000&period=1day&start=-1&count=-5&qid=31"));

    tap(*c, 0);
    EXPECT_EQ(showing(*c), "m");
    EXPECT_EQ(c->segmentView()->selectedIndex(), 0);
}

TEST_F(ChartContainerViewTest, ReopenedMenuMarksTheMinutePeriodShownAndAgainOnlyCloses)
{
    auto c = make(core::baseui::MarketType::AShare);
    c->refreshDataWithCode("SH600000");
    tap(*c, 5);
    pick(*c, 2);
    const int refreshes = c->candlestickChartView()->refreshCount();
    tap(*c, 5);
    EXPECT_FALSE(c->dropMenu()->isHidden());
    EXPECT_EQ(c->dropMenu()->selectedIndex(), 2);
    pick(*c, 2);
    EXPECT_TRUE(c->dropMenu()->isHidden());
    EXPECT_EQ(c->candlestickChartView()->refreshCount(), refreshes);
    EXPECT_EQ(title(*c, 5), "30分钟");
}

TEST_F(ChartContainerViewTest, OtherMarketsHaveFourItemsForTheirCandlePeriods)
{
    auto c = make(core::baseui::MarketType::Global);
    EXPECT_EQ(c->periodTitles(), QStringList({"分时", "日K", "周K", "月K"}));
    ASSERT_EQ(c->segmentView()->buttons().size(), 4);
    c->refreshDataWithCode("HKHSI");
    for (const auto &[item, period] : {std::pair{1, 6}, std::pair{2, 7}, std::pair{3, 8}}) {
        tap(*c, item);
        EXPECT_EQ(showing(*c), "k");
        EXPECT_EQ(c->candlestickChartView()->currentKLineType(), period);
    }
}

TEST_F(ChartContainerViewTest, EndRefreshDataEndsOnlyTheChartOnShow)
{
    auto c = make(core::baseui::MarketType::AShare);
    c->refreshDataWithCode("SH600000");
    tap(*c, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c->fiveDayChartView()->dataSource().isEmpty(); }, kChartWaitMs));
    c->endRefreshData();
    EXPECT_TRUE(c->fiveDayChartView()->dataSource().isEmpty());
    EXPECT_EQ(c->candlestickChartView()->endCount(), 0);
    EXPECT_EQ(showing(*c), "5");

    c->setIsIndex(true);
    EXPECT_TRUE(c->candlestickChartView()->isIndex());
}

TEST_F(ChartContainerViewTest, CrosshairsSwapTheBarForTheirReadOut)
{
    // The session has just opened: the intraday chart holds the 09:30 minute alone.
    gateway().setNow(QDateTime(QDate(2025, 3, 3), QTime(9, 30), QTimeZone(8 * 3600)));
    auto c = make(core::baseui::MarketType::AShare);
    QList<bool> cursor;
    const qmtest::ScopedSubscription d = c->showCursorValue().subscribe([&](bool shown) { cursor.append(shown); });
    c->refreshDataWithCode("SH600000");
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->intradayChartView()->drawing().drawn; }, kChartWaitMs));

    quotecharts::IntradayChartView *intraday = c->intradayChartView();
    intraday->touchTracker()->send(ui::Touch::Phase::Began, intraday->MinuteRect().center());
    EXPECT_TRUE(c->segmentView()->isHidden());
    EXPECT_FALSE(c->intradayReadoutView()->isHidden());
    EXPECT_EQ(c->intradayReadoutView()->timeLabel()->text(), "09:30");
    saveScreenshot(c.get(), "intraday-crosshair-readout");
    intraday->touchTracker()->send(ui::Touch::Phase::Ended, QPointF());
    EXPECT_FALSE(c->segmentView()->isHidden());
    EXPECT_TRUE(c->intradayReadoutView()->isHidden());

    tap(*c, 1);
    quotecharts::FiveDayChartView *fiveDay = c->fiveDayChartView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fiveDay->dataSource().isEmpty(); }, kChartWaitMs));
    fiveDay->touchTracker()->send(ui::Touch::Phase::Began, QPointF(fiveDay->MinuteRect().x(), 20));
    EXPECT_TRUE(c->showCursor());
    EXPECT_TRUE(c->segmentView()->isHidden());
    EXPECT_FALSE(c->intradayReadoutView()->isHidden());
    // Kind 1 reads the close ([4]) of the five-day row.
    const QJsonArray first = fiveDay->dataSource().first();
    EXPECT_EQ(c->intradayReadoutView()->minutePriceValueLabel()->text(), QString::asprintf("%0.2f", first.at(4).toDouble()));
    EXPECT_EQ(c->intradayReadoutView()->timeLabel()->text(), "09:31");
    fiveDay->touchTracker()->send(ui::Touch::Phase::Ended, QPointF());
    EXPECT_FALSE(c->segmentView()->isHidden());
    EXPECT_EQ(cursor, QList<bool>({false, true, false, true, false}));
    d.dispose();
}

TEST_F(ChartContainerViewTest, CrosshairsStayUnderAFingerMovedThroughTheWindow)
{
    // After the close: the intraday and five-day charts hold whole sessions, so every x has its minute.
    gateway().setNow(QDateTime(QDate(2025, 3, 4), QTime(15, 30), QTimeZone(8 * 3600)));
    ui::Window window;
    ui::ViewController *host = marketHost(core::baseui::MarketType::AShare).release();
    window.setRootViewController(host);
    window.makeKeyAndVisible();
    auto *c = new quotecharts::ChartContainerView(kFrame.translated(0, 60), host, host->view());
    window.layoutIfNeeded();
    c->refreshDataWithCode("SH600000");

    using Chart = quotecharts::ChartContainerView;
    struct Case {
        const char *name;
        int segment;
        std::function<ui::View *(Chart &)> chart;
        std::function<bool(Chart &)> filled;
        // Where the finger moves the line, and how far apart the line's places lie.
        std::function<QRectF(Chart &)> area;
        std::function<qreal(Chart &)> step;
        std::function<const quotecharts::CrosshairLine *(Chart &)> line;
        std::function<ui::View *(Chart &)> readout;
    };
    const Case cases[] = {
        {"intraday", 0, [](Chart &c) { return c.intradayChartView(); },
         [](Chart &c) { return c.intradayChartView()->dataSource().size() >= quotecharts::IntradayChartView::lineCount; },
         [](Chart &c) { return c.intradayChartView()->MinuteRect(); },
         [](Chart &c) { return (c.intradayChartView()->MinuteRect().width() - 1) / quotecharts::IntradayChartView::lineCount; },
         [](Chart &c) { return c.intradayChartView()->cursorVerLine(); },
         [](Chart &c) -> ui::View * { return c.intradayReadoutView(); }},
        {"five days", 1, [](Chart &c) { return c.fiveDayChartView(); },
         [](Chart &c) { return !c.fiveDayChartView()->dataSource().isEmpty(); },
         [](Chart &c) { return c.fiveDayChartView()->MinuteRect(); },
         [](Chart &c) { return c.fiveDayChartView()->MinuteRect().width() / quotecharts::FiveDayChartView::lineCount; },
         [](Chart &c) { return c.fiveDayChartView()->cursorVerLine(); },
         [](Chart &c) -> ui::View * { return c.intradayReadoutView(); }},
        {"daily candles", 2, [](Chart &c) { return c.candlestickChartView(); },
         [](Chart &c) { return !c.candlestickChartView()->drawing().candles.isEmpty(); },
         [](Chart &c) { return c.candlestickChartView()->clientRect; },
         [](Chart &c) { return qreal(c.candlestickChartView()->fKSize); },
         [](Chart &c) { return c.candlestickChartView()->cursorVerLine(); },
         [](Chart &c) -> ui::View * { return c.candleReadoutView(); }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        component::SegmentButton *segment = c->segmentView()->buttons().at(k.segment);
        qmtest::Finger(segment).tap(segment->bounds().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return k.filled(*c); }, kChartWaitMs)) << "no data";
        window.layoutIfNeeded();
        ui::View *chart = k.chart(*c);
        ASSERT_FALSE(chart->isHidden());
        const QRectF area = k.area(*c);
        const qreal step = k.step(*c);
        const qreal y = area.center().y();

        qmtest::Finger finger(chart);
        finger.press(QPointF(area.center().x(), y));
        // Whole pixels, as a window's events carry them; out to each edge and back.
        const qreal left = std::ceil(area.left() + 1);
        const qreal middle = std::floor(area.center().x());
        const qreal right = std::floor(area.right() - 2);
        for (const qreal x : {left, middle, right, middle, left}) {
            SCOPED_TRACE(x);
            finger.move(QPointF(x, y));
            EXPECT_FALSE(k.line(*c)->isHidden());
            EXPECT_NEAR(k.line(*c)->frame().x(), x, step + 1) << "the line stands where the finger is";
            EXPECT_FALSE(k.readout(*c)->isHidden()) << "the read-out shows";
        }
        finger.release(QPointF(left, y));
        EXPECT_TRUE(k.line(*c)->isHidden()) << "the finger lifted";
    }
}

} // namespace
