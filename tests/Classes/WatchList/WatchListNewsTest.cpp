// "自选新闻" on a shown window against the gateway: the news request of the watch list
// (also for an empty list), the first news group only, one subscription across
// appearances, and the requests it ends when it leaves.
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/StockDetail/StockNewsCell.h"
#include "Classes/StockDetail/WatchListNewsScreen.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "tests/Classes/WatchList/WatchListTestSupport.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/FavorStocks.h"

namespace {

class WatchListNewsTest : public qmtest::WatchListTest {
protected:
    // The store loaded with `codes` (logged in), then the news page pushed.
    stockdetail::WatchListNewsScreen *open(const QStringList &codes)
    {
        gateway().favorStocks().setCodes(codes);
        core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
        bool loaded = false;
        qmtest::ScopedSubscription d = watchlist::WatchListStore::shared().loadDataSource().subscribe(
            [&](const QList<core::models::WatchedStockRecord> &) { loaded = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return loaded; }, qmtest::kWatchListWaitMs));
        gateway().clearLog();
        auto *page = new stockdetail::WatchListNewsScreen();
        _nav = show(new ui::ViewController());
        _nav->pushViewController(page, false);
        return page;
    }

    ui::NavigationController *_nav = nullptr;
};

TEST_F(WatchListNewsTest, AnEmptyListStillAsksWithAnEmptyCodeListAndShowsNoRows)
{
    stockdetail::WatchListNewsScreen *page = open({});
    EXPECT_EQ(page->title(), QStringLiteral("自选新闻"));
    // The three cancels, then the news request, which ends its own id first.
    EXPECT_EQ(framesAfter(5), (QStringList{"/cancel?qid=0", "/cancel?qid=23", "/cancel?qid=24", "/cancel?qid=23",
                                           "/news/stock?obj=&start=1&count=20&qid=23"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->replyCount() == 1; }, qmtest::kWatchListWaitMs));
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(WatchListNewsTest, OnlyTheFirstGroupIsShownAndOneSubscriptionDrawsEachReply)
{
    stockdetail::WatchListNewsScreen *page = open({"SH600000", "SZ000001"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->replyCount() == 1; }, qmtest::kWatchListWaitMs));
    EXPECT_TRUE(gateway().wsFrames().contains("/news/stock?obj=SH600000,SZ000001,&start=1&count=20&qid=23"));
    ui::TableView *table = page->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 20) << "the first group's 20, not both groups' 40";
    auto *first = qobject_cast<stockdetail::StockNewsCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->titleLabel()->text(), page->news().first().title);
    EXPECT_TRUE(page->news().first().title.contains(QStringLiteral("青禾"))
                || page->news().first().context.contains("SH600000"));
    EXPECT_EQ(first->backgroundColor(), QColor(32, 39, 65));
    EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(), 85);
    // The picture once the rows are laid out on screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return qmtest::showsData(_window.get(), {page->news().first().title}); },
                                qmtest::kWatchListWaitMs))
        << qmtest::shownTexts(_window.get()).join(' ').toStdString();
    qmtest::saveScreenshot(_window.get(), "watchlist_news");

    // Leaving ends the news it asked (0 and 24 are the watch list's); coming back asks
    // again, and each reply is drawn once.
    gateway().clearLog();
    _nav->pushViewController(new ui::ViewController(), false);
    core::realtime::MarketDataStore::shareManager().sendData(QStringLiteral("/cancel?qid=99"));
    EXPECT_EQ(framesAfter(2), (QStringList{"/cancel?qid=23", "/cancel?qid=99"}));
    _nav->popViewControllerAnimated(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->replyCount() == 2; }, qmtest::kWatchListWaitMs));
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(page->replyCount(), 2);
}

TEST_F(WatchListNewsTest, AnErrorReplyKeepsTheRows)
{
    stockdetail::WatchListNewsScreen *page = open({"SH600000"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->replyCount() == 1; }, qmtest::kWatchListWaitMs));
    gateway().setErrorQid(QStringLiteral("23"));
    page->loadDataSource();
    ASSERT_TRUE(roundTrip()); // the load's error reply has come
    EXPECT_EQ(page->replyCount(), 1);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 20);
    gateway().setErrorQid({});
}

} // namespace
