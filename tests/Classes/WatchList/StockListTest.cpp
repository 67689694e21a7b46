// The watch-list stock page on a shown window against the gateway: the empty page,
// rows with live quotes, sorting on the device, the index tiles, row taps and the
// requests it ends when it leaves.
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/WatchList/WatchListTabScreen.h"
#include "Classes/WatchList/LetterKeyboardView.h"
#include "Classes/WatchList/NumberPadView.h"
#include "Classes/WatchList/SearchBar.h"
#include "Classes/WatchList/StockListCell.h"
#include "Classes/WatchList/StockRowText.h"
#include "Classes/WatchList/StockSearchCell.h"
#include "Classes/WatchList/StockSearchScreen.h"
#include "Classes/WatchList/StockSort.h"
#include "Classes/WatchList/StockListScreen.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BottomBar.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/RefreshHeader.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextField.h"
#include "tests/Classes/WatchList/WatchListTestSupport.h"
#include "tests/support/Settle.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/FavorStocks.h"

#include <QScopeGuard>

namespace {

// Record of one screen the factory was asked to make: `role` is "index" or "pager", `index` stays
// -1 unless the pager maker sets it, and `codes` holds the pager's models in order.
struct Opened {
    QString role;
    QString name;
    QString code;
    qint64 index = -1;
    QStringList codes;
};

// Fixture that swaps the shared screen factory's makers for recorders, so a tap can be checked by
// what was asked for rather than by real screens.
class StockListTest : public qmtest::WatchListTest {
protected:
    // Animations must be instant so pushes and pops finish inside the call. The makers append to
    // `_opened` and return a bare controller.
    void SetUp() override
    {
        WatchListTest::SetUp();
        ASSERT_TRUE(ui::Animation::instant());
        core::baseui::ScreenFactory &screens = core::baseui::ScreenFactory::shared();
        screens.setIndexDetailMaker([this](const QString &name, const QString &code) {
            // An index record keeps `index` at -1 and `codes` empty.
            _opened.append({"index", name, code});
            return new ui::ViewController();
        });
        screens.setStockPagerMaker([this](const QVariantList &models, qint64 index, core::baseui::StockModelType type,
                                          core::baseui::MarketType) {
            Opened o{"pager", {}, {}, index};
            // Any other model type fails the test, yet the call is still recorded.
            EXPECT_EQ(type, core::baseui::StockModelType::WatchedStocks);
            for (const QVariant &m : models)
                o.codes.append(m.value<core::models::WatchedStockRecord>().eCode);
            _opened.append(o);
            return new ui::ViewController();
        });
    }

    // All three makers are reset, including the search maker that some tests install, because the
    // shared factory would otherwise keep lambdas that capture this destroyed fixture.
    void TearDown() override
    {
        core::baseui::ScreenFactory::shared().setStockSearchMaker({});
        core::baseui::ScreenFactory::shared().setIndexDetailMaker({});
        core::baseui::ScreenFactory::shared().setStockPagerMaker({});
        WatchListTest::TearDown();
    }

    // The page on a navigation stack, logged in with `codes` on the server.
    watchlist::StockListScreen *openPage(const QStringList &codes)
    {
        gateway().favorStocks().setCodes(codes);
        core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
        // The clock lambda reads `_now`, so the sort window only moves when a test advances it.
        auto *page = new watchlist::StockListScreen([this] { return _now; });
        _nav = show(page);
        // The page is ready once its loaded list matches `codes` and at least one sort has run,
        // or, for an empty list, once the add button shows.
        EXPECT_TRUE(QTest::qWaitFor([&] { return (page->arrOriginDataSource().size() == codes.size() && page->sortCount() > 0) || (codes.isEmpty() && !page->addButton()->isHidden()); },
                                    qmtest::kWatchListWaitMs));
        return page;
    }

    // A tap on the window where `widget` is: whatever lies on top there takes it.
    void tapOn(QWidget *widget)
    {
        // Layout runs first so the tap lands on current geometry.
        _window->layoutIfNeeded();
        qmtest::tap(widget);
    }

    // Reads the code label of each row in table order, using "?" for a row whose cell cannot be
    // built.
    static QStringList shownCodes(watchlist::StockListScreen *page)
    {
        QStringList out;
        ui::TableView *table = page->tableView();
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
            // Each row is scrolled into view without animation so its cell exists before it is
            // read.
            table->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableView::ScrollPosition::None, false);
            auto *cell = qobject_cast<watchlist::StockListCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
            out.append(cell ? cell->codeLabel()->text() : QStringLiteral("?"));
        }
        return out;
    }

    // True once the shared store holds a model for each full code. That shows the quote reply was
    // taken in, not that the rows have drawn it.
    bool waitForQuotes(const QStringList &codes)
    {
        return QTest::qWaitFor(
            [&] {
                const auto map = watchlist::WatchListStore::shared().getStockModelMap();
                return std::all_of(codes.begin(), codes.end(), [&](const QString &c) { return map->contains(c); });
            },
            qmtest::kWatchListWaitMs);
    }

    qint64 _now = 100000;
    QList<Opened> _opened;
    ui::NavigationController *_nav = nullptr;
};

TEST_F(StockListTest, AnEmptyListShowsTheAddButtonAndAsksNoQuotes)
{
    watchlist::StockListScreen *page = openPage({});
    EXPECT_FALSE(page->addButton()->isHidden());
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
    // After all HTTP work settles, no logged frame may be a `/stkdata` quote request.
    ASSERT_TRUE(qmtest::settleHttp());
    for (const QString &frame : framesBeforeMarker())
        EXPECT_FALSE(frame.startsWith("/stkdata")) << frame.toStdString();
}

TEST_F(StockListTest, RowsShowQuotesAndSortByChangeOnTap)
{
    // Three stocks whose changes are set before the page asks: +6 %, +3 % and -2 %, and a
    // suspended one. The first quote reply carries exactly these.
    gateway::MarketData &market = gateway().market();
    // Ratios of the previous close: 1.03 gives +3 %, 0.98 gives -2 % and 1.06 gives +6 %.
    const struct {
        const char *code;
        double ratio;
    } moves[] = {{"SH600000", 1.03}, {"SZ000001", 0.98}, {"SZ000003", 1.06}};
    for (const auto &m : moves)
        ASSERT_TRUE(market.setLast(m.code, market.find(m.code)->prevClose * m.ratio));
    const QString suspended = gateway::MarketData::suspendedStockCode();
    const QStringList codes{"SH600000", "SZ000001", "SZ000003", suspended};
    watchlist::StockListScreen *page = openPage(codes);
    EXPECT_TRUE(page->addButton()->isHidden());
    ASSERT_TRUE(waitForQuotes(codes));
    // Waits until every row has a built cell, so the order check below reads real labels.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shownCodes(page).contains("?"); }, qmtest::kWatchListWaitMs));
    // The loaded order is the server order with prefixes stripped.
    const QStringList loaded{"600000", "000001", "000003", suspended.mid(2)};
    EXPECT_EQ(shownCodes(page), loaded);

    // The first tap on the change column sorts descending: +6 % (000003), +3 % (600000), -2 %
    // (000001), with the suspended row kept at the bottom.
    qmtest::tap(page->segmentView()->buttons().at(2));
    EXPECT_EQ(shownCodes(page), (QStringList{"000003", "600000", "000001", suspended.mid(2)})) << "suspended last";
    EXPECT_EQ(page->sortState().imageOf(2), "sort_down.png");
    EXPECT_EQ(page->segmentView()->selectedIndex(), 2) << "the bar is made again with the new choice";

    // A second tap reverses to ascending, -2 %, +3 %, +6 %, and the suspended row stays at the
    // bottom.
    qmtest::tap(page->segmentView()->buttons().at(2));
    EXPECT_EQ(shownCodes(page), (QStringList{"000001", "600000", "000003", suspended.mid(2)})) << "suspended last again";
    EXPECT_EQ(page->sortState().imageOf(2), "sort_up.png");

    // The third tap on one column comes back to the loaded order.
    qmtest::tap(page->segmentView()->buttons().at(2));
    EXPECT_EQ(shownCodes(page), loaded);
}

TEST_F(StockListTest, ANewListInsideTheWindowIsDrawnAtOnce)
{
    watchlist::StockListScreen *page = openPage({"SH600000", "SZ000001", "SZ000003"});
    // Sort count before the reload; the clock is not advanced after this.
    const int sorts = page->sortCount();
    // The clock stands still: the window of the last sort is still open.
    gateway().favorStocks().setCodes({"SZ000001"});
    // Fetches the list again; the shorter list must redraw even though the sort window is still
    // open.
    page->loadDataSource();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->sortCount() > sorts; }, qmtest::kWatchListWaitMs));
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(shownCodes(page), QStringList{"000001"});
}

TEST_F(StockListTest, TheFirstQuoteReplyAfterAListIsDrawnWithoutWaitingForTheWindow)
{
    const QStringList codes{"SH600000", "SZ000001"};
    watchlist::StockListScreen *page = openPage(codes);
    // The clock stands still: the list's own sort has just run, and only the throttle
    // opened again after it lets the first reply through.
    ASSERT_TRUE(waitForQuotes(codes));
    // Exactly two sorts: one after the list, one after the first quote reply.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->sortCount() == 2; }, qmtest::kWatchListWaitMs))
        << "the list's sort, then the first reply's";
    const auto map = watchlist::WatchListStore::shared().getStockModelMap();
    ui::TableView *table = page->tableView();
    for (int row = 0; row < codes.size(); ++row) {
        SCOPED_TRACE(row);
        auto *cell = qobject_cast<watchlist::StockListCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
        ASSERT_NE(cell, nullptr);
        // The expected price comes from the same row formatter the cell uses, fed with the store's
        // model for that row's code.
        const QString price = watchlist::row_text::row(map->value(page->rows().at(row).eCode)).price;
        EXPECT_NE(price, "--");
        EXPECT_EQ(cell->priceLabel()->text(), price);
    }
}

TEST_F(StockListTest, QuotePushesInsideTheWindowAreDropped)
{
    watchlist::StockListScreen *page = openPage({"SH600000", "SZ000001"});
    ASSERT_TRUE(waitForQuotes({"SH600000", "SZ000001"}));
    // The first reply is drawn and closes the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->sortCount() == 2; }, qmtest::kWatchListWaitMs));
    const int sorts = page->sortCount();
    // Two pushes at an unchanged clock must not add a sort.
    gateway().tick();
    gateway().tick();
    ASSERT_TRUE(roundTrip()); // both pushes have been delivered
    EXPECT_EQ(page->sortCount(), sorts);
    // Moving the clock 1000 ms reopens the window, and exactly one more sort follows the next
    // push.
    _now += 1000;
    gateway().tick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->sortCount() == sorts + 1; }, qmtest::kWatchListWaitMs));
}

TEST_F(StockListTest, AListReplyWithoutAListShowsTheEmptyPageAndEndsLoadingAndPull)
{
    // A successful reply whose body has no list of codes.
    const QByteArray noList = R"({"message":"ok"})";
    gateway().favorStocks().setCodes({"SH600000"});
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    // The override applies to the next list reply only, so the later `loadDataSource` gets the
    // real single-code list.
    gateway().setNextReply(gateway::FavorStocks::kPath, 200, "application/json", noList);
    auto *page = new watchlist::StockListScreen([this] { return _now; });
    _nav = show(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->addButton()->isHidden(); }, qmtest::kWatchListWaitMs));
    // The loading view is removed even though the reply carried no list.
    EXPECT_EQ(page->loadingView(), nullptr);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);

    // A pull-down over a list.
    page->loadDataSource();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->tableView()->numberOfRowsInSection(0) == 1; },
                                qmtest::kWatchListWaitMs));
    ASSERT_TRUE(page->addButton()->isHidden());
    gateway().setNextReply(gateway::FavorStocks::kPath, 200, "application/json", noList);
    ui::RefreshHeader *pull = page->tableView()->refreshHeader();
    ASSERT_NE(pull, nullptr);
    // The pull starts a list request that is answered by the second no-list reply.
    pull->beginRefreshing();
    ASSERT_TRUE(pull->isRefreshing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->addButton()->isHidden(); }, qmtest::kWatchListWaitMs));
    // The pull ends and the rows are cleared, so the table and `rows()` are both empty.
    EXPECT_FALSE(pull->isRefreshing());
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(page->rows().isEmpty());
}

TEST_F(StockListTest, AListStillLoadingArrivesAfterAMemoryWarningAndItsRebinding)
{
    // The rebinding waits on the UI layer's clock: stepped here, never waited out.
    const bool wasManual = ui::Animation::manualClock();
    // The guard puts the clock mode back even when an assertion returns early.
    ui::Animation::setManualClock(true);
    const auto restore = qScopeGuard([wasManual] { ui::Animation::setManualClock(wasManual); });
    const QStringList codes{"SH600000", "SZ000001"};
    gateway().favorStocks().setCodes(codes);
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    // List requests are held by the gateway, so the page stays waiting for its list.
    gateway().setHttpHold([](const gateway::Request &r) { return r.path == QLatin1String(gateway::FavorStocks::kPath); });
    auto *page = new watchlist::StockListScreen([this] { return _now; });
    _nav = show(page);
    // Exactly one held list request means the page has asked once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gateway().heldHttp().size() == 1; }, qmtest::kWatchListWaitMs));

    // The warning comes, and the quotes are bound again, while the list is still out.
    ui::Application::sharedApplication().sendMemoryWarning();
    // The delay is in milliseconds and the clock takes seconds, so it is stepped 10 ms past the
    // rebind point.
    ui::Animation::advanceClock(core::baseui::BaseScreen::kMemoryWarningRebindDelayMs / 1000.0 + 0.01);
    // Runs the calls the rebinding queued.
    ASSERT_TRUE(qmtest::runQueuedCalls());
    // The held reply has not arrived, so the page still has no list.
    ASSERT_TRUE(page->arrOriginDataSource().isEmpty());

    // Clearing the hold lets the held list request finish.
    gateway().setHttpHold(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->arrOriginDataSource().size() == codes.size(); },
                                qmtest::kWatchListWaitMs));
    EXPECT_EQ(page->loadingView(), nullptr);
    EXPECT_TRUE(page->addButton()->isHidden());
    // The live quotes it asks then reach the page through the subscription bound anew.
    ASSERT_TRUE(waitForQuotes(codes));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->sortCount() == 2; }, qmtest::kWatchListWaitMs))
        << "the list's sort, then the first reply's";
    // The rows keep the server order.
    EXPECT_EQ(shownCodes(page), (QStringList{"600000", "000001"}));
}

TEST_F(StockListTest, TheEmptyListsAddButtonPushesTheStockSearchWithTheBottomBarHidden)
{
    // A named bare controller stands in for the search screen, so the pushed screen can be told
    // apart.
    core::baseui::ScreenFactory::shared().setStockSearchMaker([] {
        auto *screen = new ui::ViewController();
        screen->setObjectName(QStringLiteral("stockSearch"));
        return screen;
    });
    watchlist::StockListScreen *page = openPage({});
    component::DashedBorderButton *add = page->addButton();
    ASSERT_FALSE(add->isHidden());
    tapOn(add);
    ui::ViewController *top = _nav->topViewController();
    ASSERT_NE(top, page);
    EXPECT_EQ(top->objectName(), "stockSearch");
    // The pushed screen is marked to hide the bottom bar.
    EXPECT_TRUE(ui::hidesBottomBarWhenPushed(top));
}

TEST_F(StockListTest, FollowingAStockFromTheEmptyListsAddButtonShowsItsPriceAtOnce)
{
    core::baseui::ScreenFactory::shared().setStockSearchMaker([] { return new watchlist::StockSearchScreen(); });
    watchlist::StockListScreen *page = openPage({});
    tapOn(page->addButton());
    auto *search = qobject_cast<watchlist::StockSearchScreen *>(_nav->topViewController());
    ASSERT_NE(search, nullptr);
    // Typing waits until the search screen has loaded its map of followed codes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->followedCodeMap() != nullptr; }, qmtest::kWatchListWaitMs));

    const QString code = QStringLiteral("SH600000");
    // Only the digits are typed; the single match is expected to be this code.
    search->searchBar()->searchTextField()->insertText(code.mid(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->rows().size() == 1; }, qmtest::kWatchListWaitMs));
    auto *match = qobject_cast<watchlist::StockSearchCell *>(
        search->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_NE(match, nullptr);
    match->layoutIfNeeded();
    tapOn(match->addButton());
    // The follow has reached the server once its list holds the code.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gateway().favorStocks().codes().contains(code); },
                                qmtest::kWatchListWaitMs));

    // Back on the list: the throttle's clock stands still, so the price is the first
    // quote reply's, not a later push's.
    _nav->popViewControllerAnimated(false);
    ASSERT_EQ(_nav->topViewController(), page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->rows().size() == 1; }, qmtest::kWatchListWaitMs));
    EXPECT_TRUE(page->addButton()->isHidden());
    ASSERT_TRUE(waitForQuotes({code}));
    const QString price =
        watchlist::row_text::row(watchlist::WatchListStore::shared().getStockModelMap()->value(code)).price;
    ASSERT_NE(price, "--");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            auto *cell = qobject_cast<watchlist::StockListCell *>(
                page->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
            return cell && cell->priceLabel()->text() == price;
        },
        qmtest::kWatchListWaitMs));
}

TEST_F(StockListTest, TapsOpenThePagerForStocksAndTheIndexScreenOtherwise)
{
    // Two stocks and two indexes; the cases tap rows out of order and end with row 0.
    const QStringList codes{"SH600000", "SZ300001", "SH000001", "SZ399006"};
    watchlist::StockListScreen *page = openPage(codes);
    struct Case {
        int row;
        const char *role;
    };
    for (const Case c : {Case{1, "pager"}, Case{2, "index"}, Case{3, "index"}, Case{0, "pager"}}) {
        SCOPED_TRACE(c.row);
        _opened.clear();
        ASSERT_TRUE(_nav->topViewController() == page);
        // Each tap must cause exactly one maker call, checked just below.
        ASSERT_TRUE(qmtest::tapRow(page->tableView(), ui::IndexPath::forRow(c.row, 0)));
        ASSERT_EQ(_opened.size(), 1);
        EXPECT_EQ(_opened.at(0).role, c.role);
        if (QString::fromLatin1(c.role) == "pager") {
            // The pager gets the tapped row's position and every code in list order.
            EXPECT_EQ(_opened.at(0).index, c.row);
            EXPECT_EQ(_opened.at(0).codes, codes);
        } else {
            // The index screen gets the full code of the tapped row.
            EXPECT_EQ(_opened.at(0).code, codes.at(c.row));
        }
        // Popping puts the page back on top for the next case.
        _nav->popViewControllerAnimated(false);
    }
}

TEST_F(StockListTest, TilesShowTheIndexesAndOpenTheirScreens)
{
    watchlist::StockListScreen *page = openPage({"SH600000"});
    // Expected bottom-left names of the three tiles, left to right.
    const char *names[] = {"上证", "创业", "沪深300"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->indexView(i)->bottomLeftLabel()->text() == names[i]; },
                                    qmtest::kWatchListWaitMs));
        EXPECT_FALSE(page->indexView(i)->topLabel()->text().isEmpty());
    }
    // Only the last tile's divider is checked, and it must be hidden.
    EXPECT_TRUE(page->indexView(2)->dividerView()->isHidden());
    // For each tile, the name and full code passed to the index screen maker.
    const char *screens[][2] = {{"上证指数", "SH000001"}, {"创业板", "SZ399006"}, {"沪深300", "SH000300"}};
    for (int i = 0; i < 3; ++i) {
        _opened.clear();
        // A tap at (10, 10) inside the tile, not a tap on any one label.
        qmtest::tapAt(page->indexView(i), QPoint(10, 10));
        ASSERT_EQ(_opened.size(), 1);
        EXPECT_EQ(_opened.at(0).name, screens[i][0]);
        EXPECT_EQ(_opened.at(0).code, screens[i][1]);
        _nav->popViewControllerAnimated(false);
    }
}

TEST_F(StockListTest, LeavingEndsTheRequestsItAsked)
{
    watchlist::StockListScreen *page = openPage({"SH600000"});
    Q_UNUSED(page);
    // Waits for the page's quote subscription for its one code, sent with qid 0.
    ASSERT_TRUE(waitForFrame(QStringLiteral("/stkdata?obj=SH600000,&field=ZhongWenJianCheng,ZhangFu,ZhangDie,"
                                            "ShiFouTingPai,ZuiXinJia&sub=1&qid=0")));
    // The log is cleared so only frames sent after leaving are compared.
    gateway().clearLog();
    // Pushing another screen over the page makes it leave.
    _nav->pushViewController(new ui::ViewController(), false);
    // A marker frame sent after leaving: once it is logged, every cancel the page sent before it
    // is in the log too.
    core::realtime::MarketDataStore::shareManager().sendData(QStringLiteral("/cancel?qid=99"));
    ASSERT_TRUE(waitForFrame(QStringLiteral("/cancel?qid=99")));
    // The quotes and the index quotes; the news (23) is the news screen's.
    EXPECT_EQ(gateway().wsFrames(), (QStringList{"/cancel?qid=0", "/cancel?qid=24", "/cancel?qid=99"}));
}

TEST_F(StockListTest, TheTabHostsTheStockPageAndAReconnectionReloadsIt)
{
    gateway().favorStocks().setCodes({"SH600000", "SZ000001"});
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    auto *back = new watchlist::WatchListTabScreen();
    _nav = showInTabBar(back);
    // The tab's own stock page is checked, not a page the test creates.
    watchlist::StockListScreen *page = back->portfolioScreen();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->tableView()->numberOfRowsInSection(0) == 2; },
                                qmtest::kWatchListWaitMs));
    // The page's view fills the tab's view.
    EXPECT_EQ(page->view()->frame(), back->view()->bounds());

    // Counts the logged requests to the list path.
    const auto listRequests = [&] {
        int n = 0;
        for (const gateway::LoggedRequest &r : gateway().requests())
            n += r.path == gateway::FavorStocks::kPath ? 1 : 0;
        return n;
    };
    gateway().clearLog();
    gateway().favorStocks().setCodes({"SZ000001"});
    // Dropping the market sockets forces a reconnection, which must reload the list and show the
    // single code now on the server.
    gateway().dropMarketSockets();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->tableView()->numberOfRowsInSection(0) == 1; },
                                qmtest::kWatchListWaitMs));
    ASSERT_TRUE(qmtest::settleHttp());
    // The reconnection leads to exactly one list request.
    EXPECT_EQ(listRequests(), 1);
}

} // namespace
