// The headline list row, and "自选头条" against the gateway's related headlines (a bare
// JSON array): bearer only when logged in, rows in the server's order, errors and
// empty replies.
#include "Classes/Core/BaseUI/NavigationStackScreen.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Headlines/HeadlineRowCell.h"
#include "Classes/Headlines/WatchListHeadlinesScreen.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/AppTest.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Settle.h"
#include "tools/gateway/FavorStocks.h"
#include "tests/support/Taps.h"

#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kHeadlinesWaitMs = 5000;

headlines::HeadlineRecord headline(const char *json)
{
    return *foundation::mapModel<headlines::HeadlineRecord>(QByteArray(json));
}

TEST(WatchListHeadlinesCell, ShowsTheFirstRelatedStockAndThemeAndNoneWhenThereIsNone)
{
    headlines::HeadlineRowCell cell;
    cell.resize(375, 120);
    EXPECT_EQ(cell.companyNameLabel()->text(), QStringLiteral("无")) << "a new row before configuring";
    cell.configureCell(headline(R"({"title": "标题一", "publishTime": "2016-05-06 09:30:07 +0800",
        "stocks": [{"name": "青禾电气"}, {"name": "嘉穗控股"}], "themes": [{"name": "锂电池"}, {"name": "稀土"}]})"));
    EXPECT_EQ(cell.titleLabel()->text(), QStringLiteral("标题一"));
    EXPECT_EQ(cell.timeLabel()->text(), "2016-05-06 09:30:07 +0800") << "shown as sent";
    EXPECT_EQ(cell.companyNameLabel()->text(), QStringLiteral("青禾电气"));
    EXPECT_EQ(cell.sectorLabel()->text(), QStringLiteral("锂电池"));
    EXPECT_EQ(cell.percentCountLabel()->text(), "--");
    EXPECT_EQ(cell.percentCountLabel()->textColor(), QColor(255, 255, 0));

    cell.prepareForReuse();
    cell.configureCell(headline(R"({"title": "标题二", "stocks": [], "themes": []})"));
    EXPECT_EQ(cell.companyNameLabel()->text(), QStringLiteral("无"));
    EXPECT_EQ(cell.sectorLabel()->text(), QStringLiteral("无"));
}

TEST(WatchListHeadlinesCell, FieldsShareTheWidthAndFollowIt)
{
    struct Case {
        qreal width;
        qreal field;
    } const cases[] = {{320, 100}, {375, 118.333}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        headlines::HeadlineRowCell cell;
        cell.resize(int(c.width), 120);
        cell.show(); // delivers the resize
        EXPECT_NEAR(cell.influenceButton()->frame().width(), c.field, 0.01);
        EXPECT_NEAR(cell.stockButton()->frame().left(), 10 + c.field, 0.01);
        EXPECT_NEAR(cell.themeButton()->frame().left(), 10 + 2 * c.field, 0.01);
        EXPECT_EQ(cell.influenceButton()->frame().top(), 10 + 16 + 10 + 12 + 20);
        EXPECT_EQ(cell.underLineView()->frame(), QRectF(0, 110, c.width, 10));
        EXPECT_EQ(cell.titleLabel()->frame(), QRectF(10, 10, c.width - 20, 16));
    }
}

TEST(WatchListHeadlinesCell, ATapReachesOnlyTheSubscriptionOfTheHeadlineShown)
{
    // A list subscribes per row in the cell's own bag, which the table empties each time
    // it hands the cell out again (for another row, or the same row reloaded).
    int earlier = 0;
    int current = 0;
    headlines::HeadlineRowCell cell; // after the counts: its bag ends before them
    cell.resize(375, 120);
    cell.show();
    cell.reuseDisposables() += cell.relativeStock().subscribe([&](ui::Button *) { ++earlier; });
    qmtest::tap(cell.stockButton());
    EXPECT_EQ(earlier, 1);
    cell.reuseDisposables().dispose();
    cell.configureCell(headline(R"({"title": "x"})"));
    cell.reuseDisposables() += cell.relativeStock().subscribe([&](ui::Button *) { ++current; });
    qmtest::tap(cell.stockButton());
    EXPECT_EQ(earlier, 1);
    EXPECT_EQ(current, 1);
}

class WatchListHeadlinesTest : public qmtest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        qmres::init();
    }
    void TearDown() override
    {
        _window.reset();
        core::storage::SettingsStore::removeLoginToken();
        AppTest::TearDown();
    }

    headlines::WatchListHeadlinesScreen *open()
    {
        auto *page = new headlines::WatchListHeadlinesScreen();
        _window = std::make_unique<ui::Window>();
        _window->setRootViewController(new core::baseui::NavigationStackScreen(page));
        _window->makeKeyAndVisible();
        return page;
    }

    QList<gateway::LoggedRequest> relatedRequests()
    {
        QList<gateway::LoggedRequest> out;
        for (const gateway::LoggedRequest &r : gateway().requests()) {
            if (r.path == QLatin1String(gateway::FavorStocks::kRelatedNewsPath))
                out.append(r);
        }
        return out;
    }

    std::unique_ptr<ui::Window> _window;
};

TEST_F(WatchListHeadlinesTest, LoggedInTheRelatedHeadlinesShowInTheServersOrder)
{
    gateway().favorStocks().setCodes({"SZ000001", "SH600000", "SZ300001"});
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    headlines::WatchListHeadlinesScreen *page = open();
    EXPECT_EQ(page->title(), QStringLiteral("自选头条"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->replyCount() == 1; }, kHeadlinesWaitMs));
    ui::TableView *table = page->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table->frame(), page->view()->bounds());
    EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(), 120);
    const QStringList order{"SZ000001", "SH600000", "SZ300001"};
    for (int row = 0; row < 3; ++row) {
        auto *cell = qobject_cast<headlines::HeadlineRowCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
        ASSERT_NE(cell, nullptr);
        const QJsonObject want = gateway().favorStocks().relatedHeadline(order.at(row), row + 1);
        EXPECT_EQ(cell->titleLabel()->text(), want.value("title").toString());
        EXPECT_EQ(cell->timeLabel()->text(), want.value("publishTime").toString());
        EXPECT_EQ(cell->companyNameLabel()->text(), want.value("stocks").toArray().at(0)["name"].toString());
        EXPECT_EQ(cell->backgroundColor(), QColor(32, 39, 65));
    }
    ASSERT_EQ(relatedRequests().size(), 1);
    EXPECT_FALSE(relatedRequests().first().bearerToken().isEmpty());
    qmtest::saveScreenshot(_window.get(), "watchlist_headlines");
}

TEST_F(WatchListHeadlinesTest, LoggedOutTheRequestGoesWithoutBearerAndAnEmptyArrayShowsNoRows)
{
    headlines::WatchListHeadlinesScreen *page = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->replyCount() == 1; }, kHeadlinesWaitMs));
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
    ASSERT_EQ(relatedRequests().size(), 1);
    EXPECT_TRUE(relatedRequests().first().header("Authorization").isEmpty());
}

TEST_F(WatchListHeadlinesTest, AnErrorOrAnObjectReplyLeavesTheListEmpty)
{
    struct Case {
        const char *name;
        int status;
        QByteArray body;
    } const cases[] = {
        {"server error", 500, R"({"message":"serverError"})"},
        {"not json", 200, "<html>"},
        {"an object instead of the array", 200, R"({"message":"ok","payload":[{"title":"x"}]})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gateway().clearLog();
        gateway().setNextReply(QString::fromLatin1(gateway::FavorStocks::kRelatedNewsPath), c.status, "application/json",
                               c.body);
        headlines::WatchListHeadlinesScreen *page = open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return relatedRequests().size() == 1; }, kHeadlinesWaitMs));
        ASSERT_TRUE(qmtest::settleHttp()); // the bad reply has been handled
        EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
    }
}

} // namespace
