// The candlestick chart in the container's candlestick slot: the container's taps
// reach the chart's requests, and its crosshair feeds the container's read-out bar.
#include "Classes/QuoteCharts/ChartContainerView.h"

#include "Classes/Component/SegmentButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/QuoteCharts/CandleReadoutView.h"
#include "Classes/QuoteCharts/CandlestickChartView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TouchTracker.h"
#include "Resources/Resources.h"
#include "tests/support/Taps.h"
#include "tests/Classes/QuoteCharts/ChartFixtures.h"
#include "tests/Classes/QuoteCharts/CandlestickTestSupport.h"

namespace {

using namespace qmtest;

class ChartContainerViewCandlestickTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        qmres::init();
    }
};

TEST_F(ChartContainerViewCandlestickTest, DailyAndWeeklyTapsRefreshTheCandlestickChart)
{
    auto host = marketHost();
    quotecharts::ChartContainerView container(QRectF(0, 0, 375, 442), host.get(), nullptr);
    container.show();
    container.layoutIfNeeded();
    container.segmentView()->layoutIfNeeded();
    container.refreshDataWithCode("SH600000");
    ASSERT_TRUE(waitForFrame("/quote/min?obj=SH600000&sub=0&qid=27"));
    const auto tap = [&](int item) {
        component::SegmentButton *button = container.segmentView()->buttons().at(item);
        qmtest::tap(button);
    };

    gateway().clearLog();
    tap(2);
    quotecharts::CandlestickChartView *chart = container.candlestickChartView();
    EXPECT_FALSE(chart->isHidden());
    EXPECT_TRUE(waitForFrame("/quote/kline?obj=SH600000&period=1day&start=-1&count=-160&sub=0&qid=37&split=1"));
    EXPECT_TRUE(waitForFrame("/indicator/calc?obj=SH600000&start=-160&period=1day&name=MA&parameter="
                             "P1=5,P2=10,P3=20,P4=30,P5=60,P6=120&sub=0&qid=40&split=1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart->dataSource().size() == 160; }, kChartWaitMs));
    saveScreenshot(&container, "kline-in-container-daily");

    gateway().clearLog();
    tap(3);
    EXPECT_TRUE(waitForFrame("/quote/kline?obj=SH600000&period=week&start=-1&count=-160&sub=0&qid=38&split=1"));
    EXPECT_EQ(chart->currentKLineType(), 7);

    // The crosshair swaps the period bar for the cursor read-out bar.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart->dataSource().size() == 160; }, kChartWaitMs));
    chart->touchTracker()->send(ui::Touch::Phase::Began, QPointF(100, 100));
    EXPECT_TRUE(container.showCursor());
    EXPECT_FALSE(container.candleReadoutView()->isHidden());
    EXPECT_EQ(container.candleReadoutView()->row(), chart->cursor().row);
    EXPECT_TRUE(container.candleReadoutView()->openLabel()->text().startsWith("开 "));
    saveScreenshot(&container, "kline-in-container-crosshair");
    chart->touchTracker()->send(ui::Touch::Phase::Ended, QPointF(100, 100));
    EXPECT_FALSE(container.showCursor());
}

} // namespace
