// The index screen against the local gateway: its title, its quote, and asking
// again each time it comes back on view.
#include "Classes/StockDetail/IndexScreen.h"

#include "Classes/Component/SegmentButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/QuoteCharts/CandlestickChartView.h"
#include "Classes/QuoteCharts/ChartContainerView.h"
#include "Classes/QuoteCharts/IndicatorPaneView.h"
#include "Classes/StockDetail/QuoteHeaderView.h"
#include "Classes/StockDetail/QuotePanelView.h"
#include "Classes/StockDetail/StockDetailRequests.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "tests/Classes/StockDetail/StockScreenTestSupport.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"

#include <QPointer>

namespace {

using namespace qmtest;

const QString kIndex = QStringLiteral("SH000001");

class IndexScreenTest : public ScreenTest {
protected:
    stockdetail::IndexScreen *indexScreen(const QString &code, const QString &name)
    {
        auto *screen = new stockdetail::IndexScreen();
        screen->setSCode(code);
        screen->setSName(name);
        return screen;
    }
};

TEST_F(IndexScreenTest, KeepsTheOpenersNameWhileShowingTheQuote)
{
    ASSERT_FALSE(fullRecord(kIndex).isEmpty());
    stockdetail::IndexScreen *screen = indexScreen(kIndex, QStringLiteral("我的指数"));
    show(screen);
    ASSERT_TRUE(waitForQuoteRequest(kIndex)) << "asked at once on appearing";
    const QString price = QString::asprintf("%0.2f", fullRecord(kIndex).value("ZuiXinJia").toDouble());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->headView()->curPrice()->text() == price; }, kScreenWaitMs));
    EXPECT_EQ(screen->nameLabel()->text(), "我的指数") << "never the quote's name";
    EXPECT_EQ(screen->codeLabel()->text(), "000001");
    EXPECT_TRUE(screen->chartContainerView()->isIndex());
    EXPECT_EQ(screen->chartContainerView()->sCode(), kIndex);
    EXPECT_TRUE(waitForFrame("/quote/min?obj=SH000001&sub=0&qid=27"));
    EXPECT_FALSE(screen->headView()->moreButton()->isHidden()) << "the A-share layout for every index";
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0) << "below the charts: nothing";
    saveScreenshot(_window.get(), "stockdetail-index-screen");
}

TEST_F(IndexScreenTest, CodeLineDropsOnlyAShanghaiOrShenzhenPrefix)
{
    const std::pair<QString, QString> cases[] = {
        {"HKHSI", "HKHSI"}, {"IXDJIA", "IXDJIA"}, {"B$993001", "B$993001"}, {"SZ399006", "399006"}};
    for (const auto &[code, shown] : cases) {
        std::unique_ptr<stockdetail::IndexScreen> screen(indexScreen(code, "指数"));
        screen->view();
        EXPECT_EQ(screen->codeLabel()->text(), shown) << code.toStdString();
    }
}

TEST_F(IndexScreenTest, PushAndPopCancelAndAskAgain)
{
    stockdetail::IndexScreen *screen = indexScreen(kIndex, "上证");
    ui::NavigationController *nav = show(screen);
    ASSERT_TRUE(waitForQuoteRequest(kIndex));

    gateway().clearLog();
    nav->pushViewController(new ui::ViewController(), false);
    EXPECT_FALSE(screen->isQuoteBound());
    EXPECT_TRUE(waitForFrame("/cancel?qid=17"));

    gateway().clearLog();
    nav->popViewControllerAnimated(false);
    EXPECT_TRUE(screen->isQuoteBound());
    EXPECT_TRUE(waitForQuoteRequest(kIndex));
    EXPECT_TRUE(waitForFrame("/quote/min?obj=SH000001&sub=0&qid=27")) << "the charts reload";
}

TEST_F(IndexScreenTest, AnEmptyOrForeignQuoteChangesNothing)
{
    stockdetail::IndexScreen *screen = indexScreen(kIndex, "上证");
    show(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->headView()->curPrice()->text() != "--"; }, kScreenWaitMs));
    const QString price = screen->headView()->curPrice()->text();
    const QString change = screen->headView()->priceChange()->text();

    QObject otherOwner;
    stockdetail::StockDetailRequests other(&otherOwner);
    int empties = 0;
    bool foreign = false;
    qmtest::ScopedSubscription watch = other.getAllStockInfoSignal().subscribe([&](const core::realtime::MarketReplyRecord &m) {
        const auto &records = m.data().RepDataStkData;
        if (records.isEmpty())
            ++empties;
        else if (records.first().Obj() == "SZ399006")
            foreign = true;
    });
    other.getAllStockInfoByCode(QStringLiteral("SH999999")); // no such security: an empty list
    ASSERT_TRUE(QTest::qWaitFor([&] { return empties > 0; }, kScreenWaitMs));
    EXPECT_EQ(screen->headView()->curPrice()->text(), price);
    other.getAllStockInfoByCode(QStringLiteral("SZ399006"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return foreign; }, kScreenWaitMs));
    watch.dispose();
    EXPECT_EQ(screen->headView()->curPrice()->text(), price);
    EXPECT_EQ(screen->headView()->priceChange()->text(), change);
}

TEST_F(IndexScreenTest, TheCandlesticksAskForTheCapitalFlowByTheOpenersNameAfterAPeriodTap)
{
    // An index outside the main six, whose daily candlesticks draw its capital flow.
    stockdetail::IndexScreen *screen = indexScreen(QStringLiteral("SZ399005"), QStringLiteral("中小100"));
    show(screen);
    quotecharts::ChartContainerView *charts = screen->chartContainerView();
    ASSERT_TRUE(waitForFrame("/quote/min?obj=SZ399005&sub=0&qid=27")) << "the name came with the intraday chart";
    const auto tapOn = [&](QWidget *widget) {
        _window->layoutIfNeeded();
        qmtest::tap(widget);
    };
    tapOn(charts->segmentView()->buttons().at(2)); // 日K
    ASSERT_FALSE(charts->candlestickChartView()->isHidden());
    ASSERT_TRUE(waitForFrame("/quote/kline?obj=SZ399005&period=1day&start=-1&count=-160&sub=0&qid=37&split=1"));

    tapOn(charts->candlestickChartView()->techLineView()); // volume -> capital flow
    EXPECT_TRUE(waitForFrame(QStringLiteral("/blockstat?gql=block=股票\\\\rir自定义\\\\指数板块\\\\中小100"
                                            "&cfdays=50&field=ZiJinLiuXiang&qid=43")));

    // Weekly and back to daily: still by name.
    tapOn(charts->segmentView()->buttons().at(3));
    gateway().clearLog();
    tapOn(charts->segmentView()->buttons().at(2));
    EXPECT_TRUE(waitForFrame(QStringLiteral("/blockstat?gql=block=股票\\\\rir自定义\\\\指数板块\\\\中小100"
                                            "&cfdays=50&field=ZiJinLiuXiang&qid=43")));
}

TEST_F(IndexScreenTest, MoreOpensThePanelOverTheStack)
{
    stockdetail::IndexScreen *screen = indexScreen(kIndex, "上证");
    ui::NavigationController *nav = show(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->headView()->curPrice()->text() != "--"; }, kScreenWaitMs));
    qmtest::tap(screen->headView()->moreButton());
    ASSERT_NE(screen->moreView(), nullptr);
    EXPECT_EQ(nav->overlayViews(), QList<ui::View *>{screen->moreView()});
    EXPECT_FALSE(screen->moreView()->isHidden());
    EXPECT_FALSE(screen->moreView()->zuiGao()->text().isEmpty());

    QPointer<stockdetail::QuotePanelView> panel(screen->moreView());
    _window->setRootViewController(new ui::ViewController());
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.isNull(); }, kScreenWaitMs)) << "the panel goes with its screen";
}

} // namespace
