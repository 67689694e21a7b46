// A stock screen covered by another screen that asks the same market-data ids (a second
// stock screen, an index screen, a theme screen, a stock screen presented from a price
// alert) keeps what it shows while covered, and shows its own stock again on return.
#include "tests/app/AppTestSupport.h"

#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Models/AlertMessageRecord.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Shell/AppDelegate.h"
#include "Classes/Core/Shell/PushCentre.h"
#include "Classes/Core/Shell/TabShellScreen.h"
#include "Classes/QuoteCharts/ChartContainerView.h"
#include "Classes/QuoteCharts/IntradayChartView.h"
#include "Classes/QuoteCharts/OrderBookView.h"
#include "Classes/QuoteCharts/TradeTicksView.h"
#include "Classes/StockDetail/IndexScreen.h"
#include "Classes/StockDetail/QuoteHeaderView.h"
#include "Classes/StockDetail/StockScreen.h"
#include "tools/gateway/MarketData.h"
#include "Classes/StockDetail/StockTitleView.h"
#include "Classes/Themes/ThemeScreen.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"

#include <QPointer>
#include <QTest>

namespace {

using qmtest::kAppWaitMs;

// What the covered screen shows: its quote, its intraday chart, its ticks and its order book.
struct Shown {
    QString title;
    QString price;
    float lastClose = 0;
    QPolygonF priceLine;
    QList<QJsonArray> ticks;
    QStringList orderBook;
    QStringList tickRows;

    bool operator==(const Shown &) const = default;
};

QStringList labelTexts(const QWidget *view)
{
    QStringList texts;
    if (!view)
        return texts;
    for (const ui::Label *label : view->findChildren<ui::Label *>())
        texts.append(label->text());
    return texts;
}

Shown shownBy(stockdetail::StockScreen *screen)
{
    quotecharts::IntradayChartView *chart = screen->chartContainerView()->intradayChartView();
    return Shown{screen->titleView()->titleLabel()->text(),
                 screen->headView()->curPrice()->text(),
                 chart->lastClosePrice(),
                 chart->drawing().priceLine.points,
                 chart->tradeTicks(),
                 labelTexts(chart->fiveRangeView()),
                 labelTexts(chart->tradeTicksView())};
}

enum class Cover { SecondStock, Index, Theme, PriceAlert };

class CoveredStockScreenTest : public qmtest::WholeAppTest, public ::testing::WithParamInterface<Cover> {
protected:
    ui::NavigationController *selectedStack() const
    {
        auto *shell = qobject_cast<core::shell::TabShellScreen *>(window()->rootViewController());
        return shell ? qobject_cast<ui::NavigationController *>(shell->selectedViewController()) : nullptr;
    }

    bool waitForFrameContaining(const QString &part, int ms)
    {
        return QTest::qWaitFor(
            [&] {
                for (const QString &frame : gateway().wsFrames()) {
                    if (frame.contains(part))
                        return true;
                }
                return false;
            },
            ms);
    }

    // A stock screen on the selected stack, once its chart, ticks and order book show `code`.
    stockdetail::StockScreen *openStock(const QString &code)
    {
        auto *screen = qobject_cast<stockdetail::StockScreen *>(
            core::baseui::ScreenFactory::shared().makeStockDetail(QStringLiteral("名称"), code));
        selectedStack()->pushViewController(screen, false);
        const float close = float(gateway().market().find(code)->prevClose);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                quotecharts::IntradayChartView *chart = screen->chartContainerView()->intradayChartView();
                return chart->sCode() == code && qFuzzyCompare(chart->lastClosePrice(), close)
                    && !chart->drawing().priceLine.points.isEmpty() && !chart->tradeTicks().isEmpty()
                    && screen->headView()->curPrice()->text() != QString();
            },
            kAppWaitMs))
            << "the screen of " << code.toStdString() << " shows its stock";
        letPushesFlow();
        return screen;
    }
};

TEST_P(CoveredStockScreenTest, KeepsItsOwnStockWhileCoveredAndShowsItAtOnceOnReturn)
{
    startApp(false);
    const QString first = QStringLiteral("SH600000");
    const QString second = gateway::MarketData::flatStockCode();
    ASSERT_NE(gateway().market().find(first)->prevClose, gateway().market().find(second)->prevClose);
    stockdetail::StockScreen *screen = openStock(first);
    quotecharts::IntradayChartView *chart = screen->chartContainerView()->intradayChartView();
    const Shown before = shownBy(screen);

    // The cover asks for its own data on ids the stock screen used.
    QPointer<ui::ViewController> cover;
    switch (GetParam()) {
    case Cover::SecondStock:
        cover = openStock(second);
        break;
    case Cover::Index:
        cover = core::baseui::ScreenFactory::shared().makeIndexDetail(QStringLiteral("上证指数"), QStringLiteral("SH000001"));
        selectedStack()->pushViewController(cover, false);
        ASSERT_TRUE(waitForFrameContaining(QStringLiteral("obj=SH000001"), kAppWaitMs));
        break;
    case Cover::Theme: {
        const QString theme = QStringLiteral("B$993002");
        cover = core::baseui::ScreenFactory::shared().makeThemeDetail(QStringLiteral("光伏"), theme);
        selectedStack()->pushViewController(cover, false);
        ASSERT_TRUE(waitForFrameContaining(QStringLiteral("obj=B$993002"), kAppWaitMs));
        break;
    }
    case Cover::PriceAlert: {
        core::models::AlertMessageRecord alert;
        alert.name = QStringLiteral("提醒");
        alert.sCode = second;
        alert.messageType = core::models::AlertMessageRecord::kTypePrice;
        core::shell::PushCentre::shareCenter().showStockScreen(alert);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                auto *stack = qobject_cast<ui::NavigationController *>(delegate()->visibleViewController());
                cover = stack ? stack->topViewController() : delegate()->visibleViewController();
                auto *presented = qobject_cast<stockdetail::StockScreen *>(cover.data());
                return presented && presented->isViewLoaded()
                    && presented->chartContainerView()->intradayChartView()->sCode() == second
                    && !presented->chartContainerView()->intradayChartView()->drawing().priceLine.points.isEmpty();
            },
            kAppWaitMs))
            << "the alert presents the stock screen of its stock";
        break;
    }
    }
    letPushesFlow(3);
    EXPECT_EQ(shownBy(screen), before) << "the covered screen keeps its own stock";
    EXPECT_EQ(chart->sCode(), first);

    // Back: its own stock at once, and its own pushes after.
    if (GetParam() == Cover::PriceAlert) {
        window()->rootViewController()->dismissViewControllerAnimated(false);
    } else {
        selectedStack()->popViewControllerAnimated(false);
    }
    flushEvents();
    EXPECT_EQ(shownBy(screen), before) << "no other stock's rows on return";
    letPushesFlow(3);
    EXPECT_TRUE(qFuzzyCompare(chart->lastClosePrice(), float(gateway().market().find(first)->prevClose)));
    EXPECT_EQ(chart->sCode(), first);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !chart->drawing().priceLine.points.isEmpty(); }, kAppWaitMs));
    waitForIdleNetwork();
}

INSTANTIATE_TEST_SUITE_P(Covers, CoveredStockScreenTest,
                         ::testing::Values(Cover::SecondStock, Cover::Index, Cover::Theme, Cover::PriceAlert),
                         [](const ::testing::TestParamInfo<Cover> &info) {
                             switch (info.param) {
                             case Cover::SecondStock:
                                 return "SecondStock";
                             case Cover::Index:
                                 return "Index";
                             case Cover::Theme:
                                 return "Theme";
                             case Cover::PriceAlert:
                                 return "PriceAlertStock";
                             }
                             return "";
                         });

} // namespace
