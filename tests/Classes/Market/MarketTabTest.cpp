// The market tab against the gateway: the container with its segment bar and pages,
// the A-share page's requests, rows, tiles and taps.
#include "Classes/Core/RealTime/MarketRequestId.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Market/MarketIndexButton.h"
#include "Classes/Market/SectorListScreen.h"
#include "Classes/Market/SectorCell.h"
#include "Classes/Market/MarketTabScreen.h"
#include "Classes/Market/MarketQuoteCell.h"
#include "Classes/Market/UsMarketScreen.h"
#include "Classes/Market/AShareMarketScreen.h"
#include "Classes/Market/FiveMinuteGainersScreen.h"
#include "Classes/Market/GainersScreen.h"
#include "Classes/Market/IpoCalendarScreen.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/BottomBar.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "tests/support/AppServicesScope.h"
#include "tests/Classes/Market/MarketTestSupport.h"
#include "tests/support/ScopedSubscription.h"
#include "tools/gateway/WorldLists.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"

#include <algorithm>

namespace {

using qmtest::cancel;

// Title colour of the selected segment; kGrey is the title colour of the others.
const QColor kAccentBlue(90, 150, 255);
const QColor kGrey(160, 160, 160);
// The A-share block used in the ranking requests. Each "\\\\" in the literal becomes two backslash
// characters in the text.
const QString kBlock = QStringLiteral("股票\\\\市场分类\\\\全部A股");

// What the fake screen makers record on each open. The role names the maker; index stays -1 unless
// the pager opened; codes and names list the pager's records in order.
struct Opened {
    QString role;
    QString name;
    QString code;
    qint64 index = -1;
    QStringList codes;
    QStringList names;
};

// The thirteen frames the A-share page sends each time it appears. First come eight cancels (ids
// 1, 3, 2, 8, 9, 6, 7, 10), then the tile indices under id 1, the gainers under 2, the losers
// under 3, the five-minute gainers under 6 and the sector ranking under 10.
QStringList firstShowFrames()
{
    return {cancel(1), cancel(3), cancel(2), cancel(8), cancel(9), cancel(6), cancel(7), cancel(10),
            "/quote/dyna?obj=SH000001,SZ399001,SZ399006,SH000300,SH000016,SH000905&field=Id,ZhangFu,ZhangDie,ZuiXinJia&sub=1&qid=1",
            "/stkdata?gql=block=" + kBlock + "&orderby=ZhangFu&desc=true&start=0&count=5&field=ZhongWenJianCheng,ZuiXinJia,ZhangFu&mode=2&sub=1&qid=2",
            "/stkdata?gql=block=" + kBlock + "&orderby=ZhangFu&desc=false&start=0&count=5&field=ZhongWenJianCheng,ZuiXinJia,ZhangFu&mode=2&sub=1&qid=3",
            "/stkdata?gql=block=" + kBlock + "&orderby=FenZhongZhangFu5&desc=true&start=0&count=5&field=FenZhongZhangFu5,ZhongWenJianCheng,ZuiXinJia,ZhangFu&mode=2&sub=1&qid=6",
            "/sort/range?output=json&field=ZhangFu&market=B$&desc=true&mode=2&sub=1&qid=10"};
}

// The Hong Kong, US and global pages subscribe to their lists when the container loads them.
QStringList worldPageLoadFrames()
{
    return {cancel(53), cancel(52), cancel(54), cancel(55), cancel(56),
            cancel(57), cancel(58), cancel(59), cancel(60), cancel(61)};
}

// Tests of the market tab against the fixture's gateway. Every screen the tab opens is replaced by
// a named bare screen, and _opened records what each one was given.
class MarketTabTest : public qmtest::MarketTest {
protected:
    void SetUp() override
    {
        MarketTest::SetUp();
        // The tests read the navigation stack right after a tap, which only holds when animations
        // finish at once.
        ASSERT_TRUE(ui::Animation::instant());
        // The factory is shared, so the makers installed here would outlive this test unless
        // TearDown cleared them.
        core::baseui::ScreenFactory &screens = core::baseui::ScreenFactory::shared();
        auto named = [](const QString &name) {
            auto *screen = new ui::ViewController();
            screen->setObjectName(name);
            return screen;
        };
        // Each maker records its arguments, then returns a bare screen named after its role. Tests
        // find that screen by topViewController()->objectName().
        screens.setIndexDetailMaker([this, named](const QString &name, const QString &code) {
            _opened.append({"index", name, code});
            return named("index");
        });
        screens.setThemeDetailMaker([this, named](const QString &name, const QString &code) {
            _opened.append({"theme", name, code});
            return named("theme");
        });
        // The pager maker also checks the model type and reduces each record to its code and name,
        // so a test can match a tapped row against the list.
        screens.setStockPagerMaker([this, named](const QVariantList &models, qint64 index, core::baseui::StockModelType type,
                                                 core::baseui::MarketType) {
            Opened o{"pager", {}, {}, index};
            EXPECT_EQ(type, core::baseui::StockModelType::StockQuotes);
            for (const QVariant &m : models) {
                o.codes.append(m.value<core::realtime::StockQuoteRecord>().Obj());
                o.names.append(m.value<core::realtime::StockQuoteRecord>().ZhongWenJianCheng());
            }
            _opened.append(o);
            return named("pager");
        });
        // These two makers record nothing; tests only see their names on top of the stack.
        screens.setMessageCenterMaker([named] { return named("messageCenter"); });
        screens.setStockSearchMaker([named] { return named("stockSearch"); });
    }

    void TearDown() override
    {
        // The makers capture this fixture, so they are reset before the fixture goes.
        core::baseui::ScreenFactory &screens = core::baseui::ScreenFactory::shared();
        screens.setIndexDetailMaker({});
        screens.setThemeDetailMaker({});
        screens.setStockPagerMaker({});
        screens.setMessageCenterMaker({});
        screens.setStockSearchMaker({});
        MarketTest::TearDown();
    }

    // The tab's navigation controller is kept in a QPointer, which turns null once the controller
    // is deleted along with the window.
    market::MarketTabScreen *openTab()
    {
        auto *back = new market::MarketTabScreen();
        _nav = showInTabBar(back);
        return back;
    }

    // Returns null when the first page is missing or is not the A-share screen, because value(0)
    // gives null when out of range and qobject_cast gives null on a wrong type.
    static market::AShareMarketScreen *aSharePage(market::MarketTabScreen *back)
    {
        return qobject_cast<market::AShareMarketScreen *>(back->viewControllers().value(0));
    }

    // Waits until every list of the page is filled.
    static bool waitForLists(market::AShareMarketScreen *page)
    {
        // Filled means five rows each for gainers, losers and five-minute gainers, and six each
        // for the two sector lists.
        return QTest::qWaitFor([&] {
            return page->gainersDataSource().size() == 5 && page->losersDataSource().size() == 5
                && page->fiveMinDataSource().size() == 5 && page->conceptDataSource().size() == 6
                && page->industryDataSource().size() == 6;
        }, qmtest::kMarketWaitMs);
    }

    // Whether `root` shows quote rows as a person sees them: laid out on screen, priced,
    // and nothing on it still "--".
    static bool showsPricedRows(ui::View *root)
    {
        // Beyond what showsData requires, at least one visible cell must show a number.
        if (!qmtest::showsData(root, {}))
            return false;
        const QList<ui::TableViewCell *> cells = root->findChildren<ui::TableViewCell *>();
        return std::any_of(cells.begin(), cells.end(), [root](ui::TableViewCell *cell) {
            if (!cell->isVisibleTo(root))
                return false;
            // The cell's rectangle is mapped into root's coordinates, so only texts inside that
            // cell count.
            const QStringList texts = qmtest::shownTexts(root, QRect(cell->mapTo(root, QPoint(0, 0)), cell->size()));
            return std::any_of(texts.begin(), texts.end(), qmtest::isNumberText);
        });
    }

    static void tapSegment(market::MarketTabScreen *back, int index)
    {
        // Taps the segment button as a person would, so the bar's own handling runs instead of a
        // direct index change.
        component::SegmentButton *item = back->segmentView()->buttons().at(index);
        qmtest::tap(item);
    }

    int countFrames(const QString &frame) const
    {
        // gateway() is not const, hence the cast. Counts exact matches of the frame in the
        // gateway's socket log.
        return int(const_cast<MarketTabTest *>(this)->gateway().wsFrames().count(frame));
    }

    // Kept in the order the screens were opened; tests index into it by that order.
    QList<Opened> _opened;
    // Turns null once the window that holds the navigation controller is deleted.
    QPointer<ui::NavigationController> _nav;
};

TEST_F(MarketTabTest, FirstShowAsksForTheASharePageThenEachRankingPushForTheChosenSectors)
{
    market::MarketTabScreen *back = openTab();
    market::AShareMarketScreen *page = aSharePage(back);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitForLists(page));
    QStringList frames = framesSoFar();
    // Ten world-page cancels, thirteen first-show frames, then two cancels and two sector
    // requests: 27 in all.
    ASSERT_GE(frames.size(), 27);
    // The Hong Kong, US and global pages subscribe when loaded, before any frame of the A-share
    // page.
    EXPECT_EQ(frames.mid(0, 10), worldPageLoadFrames());
    frames = frames.mid(10);
    EXPECT_EQ(frames.mid(0, 13), firstShowFrames());
    // After the first show, ids 8 and 9 are cancelled and asked again, each as an "obj=" list of
    // sector codes.
    EXPECT_EQ(frames.mid(13, 2), (QStringList{cancel(8), cancel(9)}));
    // The code list is not fixed here, so only its start and the fixed tail with the id are
    // checked.
    EXPECT_TRUE(frames.at(15).startsWith("/stkdata?obj=B$991")) << frames.at(15).toStdString();
    EXPECT_TRUE(frames.at(15).endsWith(",&orderby=ZhangFu&desc=true&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ZuiXinJia,LingZhangGu&qid=8"));
    EXPECT_TRUE(frames.at(16).startsWith("/stkdata?obj=B$99")) << frames.at(16).toStdString();
    EXPECT_TRUE(frames.at(16).endsWith(",&orderby=ZhangFu&desc=true&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ZuiXinJia,LingZhangGu&qid=9"));

    // Hiding the tab's page (a screen pushed over the tab) cancels everything it asked
    // (the five-minute losers, 7, were never asked).
    _nav->pushViewController(new ui::ViewController(), false);
    // Seven cancels: the first-show ids without 7.
    EXPECT_EQ(framesSoFar(), (QStringList{cancel(1), cancel(3), cancel(2), cancel(8), cancel(9), cancel(6),
                                          cancel(10)}));
}

TEST_F(MarketTabTest, ContainerStartsOnTheASharePageAndSwitchesAtOnce)
{
    market::MarketTabScreen *back = openTab();
    component::SegmentedBarView *bar = back->segmentView();
    // Four segments; the first is titled "沪深" and shown in accent blue, and the rest are grey.
    EXPECT_EQ(bar->getTextAtIndex(0), "沪深");
    const QList<component::SegmentButton *> items = bar->buttons();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->titleLabel()->textColor(), kAccentBlue);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(items[i]->titleLabel()->textColor(), kGrey);
    auto *left = qobject_cast<ui::Button *>(back->navigationItem()->leftBarButtonItem()->customView());
    ASSERT_NE(left, nullptr);
    // The left bar button shows message.png and the right one search.png.
    EXPECT_EQ(left->image(ui::Button::State::Normal).name(), "message.png");
    auto *right = qobject_cast<ui::Button *>(back->navigationItem()->rightBarButtonItem()->customView());
    EXPECT_EQ(right->image(ui::Button::State::Normal).name(), "search.png");
    market::AShareMarketScreen *page = aSharePage(back);
    ASSERT_TRUE(waitForLists(page));
    EXPECT_EQ(page->appearanceState(), ui::ViewController::AppearanceState::Appeared);
    // The page's view starts at y 40 inside the container; the US check below gives it the rest of
    // the height.
    EXPECT_EQ(page->view()->frame().y(), 40);
    // Six rows in section 0, one per sector of the first list.
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 6);
    qmtest::saveScreenshot(_window->rootViewController()->view(), "market_tab_ashare");
    gateway().clearLog();

    // Segment 2 is the US page.
    tapSegment(back, 2);
    auto *us = qobject_cast<market::UsMarketScreen *>(back->viewControllers().at(2));
    ASSERT_NE(us, nullptr);
    // Done in the same pass: both pages told, the index moved.
    EXPECT_EQ(back->selectedIndex(), 2);
    EXPECT_EQ(bar->selectedIndex(), 2);
    EXPECT_EQ(us->appearanceState(), ui::ViewController::AppearanceState::Appeared);
    EXPECT_EQ(page->appearanceState(), ui::ViewController::AppearanceState::Disappeared);
    EXPECT_EQ(us->parentViewController(), back);
    EXPECT_EQ(page->parentViewController(), nullptr);
    // The full width of the container and its height less the 40 above.
    EXPECT_EQ(us->view()->frame(), QRectF(0, 40, back->view()->bounds().width(), back->view()->bounds().height() - 40));
    EXPECT_TRUE(us->view()->isVisibleTo(back->view()));
    EXPECT_FALSE(page->view()->isVisibleTo(back->view()));
    EXPECT_EQ(items[0]->titleLabel()->textColor(), kGrey);
    EXPECT_EQ(items[2]->titleLabel()->textColor(), kAccentBlue);
    // The US page asks for its tiles at once and for its lists after the "quotes" answer.
    constexpr int kLength = gateway::WorldLists::kListLength;
    ASSERT_TRUE(QTest::qWaitFor([&] { return us->cnDataSource().size() == kLength && us->techDataSource().size() == kLength
                                          && us->djDataSource().size() == kLength; },
                                qmtest::kMarketWaitMs));
    const QStringList switchFrames = framesSoFar();
    // The seven cancels of the A-share page come first, then id 51 is cancelled and the US indices
    // are asked for under it.
    EXPECT_EQ(switchFrames.mid(0, 9),
              (QStringList{cancel(1), cancel(3), cancel(2), cancel(8), cancel(9), cancel(6), cancel(10),
                           cancel(51), "/stkdata?obj=IXDJIA,IXNDX,IXSPX,&field=ZhangFu,ZhangDie,ZuiXinJia&qid=51"}));
    // Nine frames plus three; the remaining three are the US page's list requests.
    EXPECT_EQ(switchFrames.size(), 12);
    qmtest::saveScreenshot(_window->rootViewController()->view(), "market_tab_us");

    // The same tap again changes nothing.
    tapSegment(back, 2);
    EXPECT_EQ(back->selectedIndex(), 2);
    EXPECT_EQ(items[2]->titleLabel()->textColor(), kAccentBlue);
    // Tapping the selected segment sends nothing.
    EXPECT_TRUE(framesSoFar().isEmpty());

    // Back to "沪深": the page asks again.
    tapSegment(back, 0);
    EXPECT_EQ(page->parentViewController(), back);
    EXPECT_EQ(us->parentViewController(), nullptr);
    // Only the page's own thirteen frames; the re-asked sector requests are not part of this
    // check.
    EXPECT_EQ(framesSoFar(), firstShowFrames().mid(0, 13));
}

TEST_F(MarketTabTest, AReconnectionReloadsOnlyTheSelectedPageOnce)
{
    market::MarketTabScreen *back = openTab();
    market::AShareMarketScreen *page = aSharePage(back);
    ASSERT_TRUE(waitForLists(page));
    int connections = 0;
    QObject watcher;
    // Counts each socket-connected notification, with watcher as the observer object.
    foundation::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(core::realtime::MarketDataStore::kNotificationWebSocketConnected), &watcher,
        [&](const foundation::Notification &) { ++connections; });
    // The tile subscription under id 1.
    const QString indexText = firstShowFrames().at(8);

    gateway().clearLog();
    // Dropping the sockets forces a reconnect; the wait allows twice the usual time for it.
    gateway().dropMarketSockets();
    ASSERT_TRUE(QTest::qWaitFor([&] { return connections == 1; }, qmtest::kMarketWaitMs * 2));
    QStringList frames = framesSoFar();
    // The reconnect asks for the tiles exactly once and sends the whole first-show sequence again.
    EXPECT_EQ(frames.count(indexText), 1);
    EXPECT_EQ(frames.mid(0, 13), firstShowFrames());

    // With "港股" selected, neither the hidden A-share page nor anything else asks again.
    tapSegment(back, 1);
    gateway().clearLog();
    gateway().dropMarketSockets();
    ASSERT_TRUE(QTest::qWaitFor([&] { return connections == 2; }, qmtest::kMarketWaitMs * 2));
    frames = framesSoFar();
    // The hidden page does not resubscribe its tiles.
    EXPECT_EQ(frames.count(indexText), 0) << frames.join('\n').toStdString();
}

TEST_F(MarketTabTest, ALoggedOutMessageTapLogsInFirst)
{
    // A login flow the test finishes by hand; the tab waits on its signal.
    reactive::Subject<reactive::Unit> logins;
    int asked = 0;
    core::appservices::AppServices services;
    // Counts each login request and returns the subject's signal.
    services.login = [&] {
        ++asked;
        return logins.signal();
    };
    // The services hold only for the scope of this test.
    const qmtest::AppServicesScope installed(std::move(services));
    market::MarketTabScreen *back = openTab();
    auto *left = qobject_cast<ui::Button *>(back->navigationItem()->leftBarButtonItem()->customView());
    // When logged out, the tap asks for a login and pushes nothing yet.
    qmtest::tap(left);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(_nav->topViewController(), back);
    // A token issued by the gateway is stored; then the login signal fires and completes, and the
    // message centre opens.
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    logins.sendNext(reactive::Unit{});
    logins.sendCompleted();
    ASSERT_TRUE(QTest::qWaitFor([&] { return _nav->topViewController()->objectName() == "messageCenter"; },
                                qmtest::kMarketWaitMs));

    // Logged in: straight to the message centre; the search button opens the search.
    _nav->popViewControllerAnimated(false);
    left = qobject_cast<ui::Button *>(back->navigationItem()->leftBarButtonItem()->customView());
    qmtest::tap(left);
    // Now that a token is stored, the tap pushes at once without asking for a second login.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(_nav->topViewController()->objectName(), "messageCenter");
    // Both pushed screens hide the bottom bar.
    EXPECT_TRUE(ui::hidesBottomBarWhenPushed(_nav->topViewController()));
    _nav->popViewControllerAnimated(false);
    qmtest::tap(qobject_cast<ui::Button *>(back->navigationItem()->rightBarButtonItem()->customView()));
    EXPECT_EQ(_nav->topViewController()->objectName(), "stockSearch");
    EXPECT_TRUE(ui::hidesBottomBarWhenPushed(_nav->topViewController()));
}

TEST_F(MarketTabTest, RowsTilesAndTheirTaps)
{
    for (int i = 0; i < 10; ++i)
        gateway().tick();
    market::MarketTabScreen *back = openTab();
    market::AShareMarketScreen *page = aSharePage(back);
    ASSERT_TRUE(waitForLists(page));
    ui::TableView *table = page->tableView();
    // Four sections, whose titles are checked in the section-header test below.
    EXPECT_EQ(table->numberOfSections(), 4);
    // Five gainers then five losers, so row 6 is losers.at(6 - 5), the second loser.
    EXPECT_EQ(table->numberOfRowsInSection(2), 10);
    const QList<market::MarketIndexButton *> tiles = page->indexButtons();
    // Waits until the last tile shows a value instead of "--".
    ASSERT_TRUE(QTest::qWaitFor([&] { return tiles.last()->indexLabel()->text() != "--"; }, qmtest::kMarketWaitMs));
    QStringList names;
    for (market::MarketIndexButton *tile : tiles)
        names.append(tile->nameLabel()->text());
    EXPECT_EQ(names, (QStringList{"上证指数", "深证指数", "创业板", "沪深300", "上证50", "中证500"}));
    // The third tile's divider is hidden, while the second's is shown.
    EXPECT_TRUE(tiles[2]->dividerView()->isHidden());
    EXPECT_FALSE(tiles[1]->dividerView()->isHidden());
    // The IPO button carries a label under kIpoLabelTag.
    EXPECT_NE(page->stockCalendarButton()->viewWithTag(market::AShareMarketScreen::kIpoLabelTag), nullptr);
    qmtest::saveScreenshot(_window->rootViewController()->view(), "market_ashare_page");

    // Row 7 of "涨跌幅": the second loser, all ten to swipe through.
    table->scrollToRowAtIndexPath(ui::IndexPath::forRow(6, 2), ui::TableView::ScrollPosition::Middle, false);
    ASSERT_TRUE(qmtest::tapRow(table, ui::IndexPath::forRow(6, 2)));
    ASSERT_EQ(_opened.size(), 1);
    EXPECT_EQ(_opened[0].role, "pager");
    // The pager gets all ten rows of the section and the tapped row's index, 6.
    EXPECT_EQ(_opened[0].index, 6);
    ASSERT_EQ(_opened[0].codes.size(), 10);
    EXPECT_EQ(_opened[0].codes.at(6), page->losersDataSource().at(1).Obj());
    _nav->popViewControllerAnimated(false);

    // A concept row: the theme screen with the sector's code.
    table->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, 0), ui::TableView::ScrollPosition::Top, false);
    ASSERT_TRUE(qmtest::tapRow(table, ui::IndexPath::forRow(0, 0)));
    ASSERT_EQ(_opened.size(), 2);
    EXPECT_EQ(_opened[1].role, "theme");
    // The sector code starts with either B$993 or B$994.
    EXPECT_TRUE(_opened[1].code.startsWith("B$993") || _opened[1].code.startsWith("B$994"));
    EXPECT_EQ(_opened[1].name, page->conceptDataSource().first().ZhongWenJianCheng());
    auto *cell = qobject_cast<market::SectorCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    // The sector cell fills its lead name.
    EXPECT_FALSE(cell->leadNameLabel()->text().isEmpty());
    _nav->popViewControllerAnimated(false);

    // A tile: the index screen. The tiles head the table: back at its top.
    table->setContentOffset(table->minimumContentOffset());
    ASSERT_TRUE(tiles[4]->isVisible());
    // A tap inside the fifth tile, at index 4.
    qmtest::tapAt(tiles[4], QPoint(40, 40));
    ASSERT_EQ(_opened.size(), 3);
    EXPECT_EQ(_opened[2].role, "index");
    // The fifth code of the tile request, SH000016, together with its name.
    EXPECT_EQ(_opened[2].code, "SH000016");
    EXPECT_EQ(_opened[2].name, "上证50");
    _nav->popViewControllerAnimated(false);

    // The IPO button opens the calendar.
    qmtest::tap(page->stockCalendarButton());
    EXPECT_NE(qobject_cast<market::IpoCalendarScreen *>(_nav->topViewController()), nullptr);
}

// What opens from a section's "more": the sector lists, then the two rankings.
void expectFullListOf(int section, ui::ViewController *top)
{
    // An ASSERT here returns from this function only, so the calling test still pops. Section 0
    // opens type 1 and section 1 type 0; any section past 3 fails.
    switch (section) {
    case 0:
    case 1: {
        auto *list = qobject_cast<market::SectorListScreen *>(top);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->sectorType(), section == 0 ? 1 : 0);
        break;
    }
    case 2: EXPECT_NE(qobject_cast<market::GainersScreen *>(top), nullptr); break;
    case 3: EXPECT_NE(qobject_cast<market::FiveMinuteGainersScreen *>(top), nullptr); break;
    default: FAIL();
    }
}

TEST_F(MarketTabTest, SectionHeadersOpenTheirFullLists)
{
    market::MarketTabScreen *back = openTab();
    market::AShareMarketScreen *page = aSharePage(back);
    ASSERT_TRUE(waitForLists(page));
    // Section titles in table order.
    const QStringList titles = {"概念涨跌", "行业涨跌", "涨跌幅", "5分钟涨幅榜"};
    for (int section = 0; section < 4; ++section) {
        SCOPED_TRACE(section);
        ui::TableView *table = page->tableView();
        // Scrolls the section to the top so that its header exists.
        table->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, section), ui::TableView::ScrollPosition::Top, false);
        ui::View *header = table->headerViewForSection(section);
        ASSERT_NE(header, nullptr);
        const QList<ui::Label *> labels = header->findChildren<ui::Label *>();
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_EQ(labels.first()->text(), titles.at(section));
        // The first button in the header is its "more".
        ui::Button *more = header->findChild<ui::Button *>();
        ASSERT_NE(more, nullptr);
        qmtest::tap(more);
        expectFullListOf(section, _nav->topViewController());
        _nav->popViewControllerAnimated(false);
    }
}

// Lets the table apply what is pending (a reload asks its section views again) and the
// views it let go be deleted.
void settle(ui::TableView *table)
{
    // Applies pending layout, including the section views a reload asks for again.
    table->layoutIfNeeded();
    // Deletes the views the table let go, so QPointers to them turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(MarketTabTest, APressOnMoreThatSpansARankingPushStillOpensTheFullList)
{
    market::MarketTabScreen *back = openTab();
    market::AShareMarketScreen *page = aSharePage(back);
    ASSERT_TRUE(waitForLists(page));
    ui::TableView *table = page->tableView();
    int pushes = 0;
    // Counts every ranking push the shared store hands out, whatever its owner.
    const qmtest::ScopedSubscription counting = core::realtime::MarketDataStore::shareManager().callBackZhangFuAmong(core::realtime::MarketDataStore::anyOwner).subscribe(
        [&](const core::realtime::MarketReplyRecord &) { ++pushes; });
    for (int section = 0; section < 4; ++section) {
        SCOPED_TRACE(section);
        table->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, section), ui::TableView::ScrollPosition::Top, false);
        settle(table);
        // Held in QPointers, so a header deleted by a reload shows up as null.
        QPointer<ui::View> header = table->headerViewForSection(section);
        ASSERT_TRUE(header);
        QPointer<ui::Button> more = header->findChild<ui::Button *>();
        ASSERT_TRUE(more);
        const QPoint centre = more->rect().center();
        // Pressed but not released while a ranking push arrives.
        qmtest::Finger(more).press(centre);
        const int before = pushes;
        gateway().tick();
        // Waits for at least one push after the press.
        ASSERT_TRUE(QTest::qWaitFor([&] { return pushes > before; }, qmtest::kMarketWaitMs));
        settle(table);
        ASSERT_TRUE(more) << "the header went with the reload, and the press with it";
        // The reload keeps the same header object, so the held press stays on its button.
        EXPECT_EQ(table->headerViewForSection(section), header.data());
        // A press alone opens nothing.
        EXPECT_EQ(_nav->topViewController(), back);
        // The release completes the tap and opens the section's full list.
        qmtest::Finger(more).release(centre);
        expectFullListOf(section, _nav->topViewController());
        _nav->popViewControllerAnimated(false);
        // Back on the page, its lists are filled again before the next section.
        ASSERT_TRUE(waitForLists(page));
    }
    counting.dispose();
}

TEST_F(MarketTabTest, ManyRankingPushesKeepEachHeaderAndOneTapPerHeader)
{
    market::MarketTabScreen *back = openTab();
    market::AShareMarketScreen *page = aSharePage(back);
    ASSERT_TRUE(waitForLists(page));
    ui::TableView *table = page->tableView();
    // Header views are settled before their pointers are kept.
    settle(table);
    QList<QPointer<ui::View>> headers;
    for (int section = 0; section < 4; ++section)
        headers.append(table->headerViewForSection(section));
    ASSERT_TRUE(headers.first());
    // Six tiles and the IPO button, and one tap per header made so far.
    const std::size_t subscriptions = page->viewSubscriptionCount();
    // At least eight: six tiles, the IPO button and at least one header.
    ASSERT_GE(subscriptions, 8u);

    int pushes = 0;
    const qmtest::ScopedSubscription counting = core::realtime::MarketDataStore::shareManager().callBackZhangFuAmong(core::realtime::MarketDataStore::anyOwner).subscribe(
        [&](const core::realtime::MarketReplyRecord &) { ++pushes; });
    // Each push reloads the whole page and costs the gateway a ranking of the whole market;
    // a hundred keep this inside a loaded, sanitized run's time and still show a bag that
    // grows by one per push.
    constexpr int kPushes = 100;
    for (int i = 0; i < kPushes; ++i)
        gateway().tick();
    // Allows up to a minute for all hundred pushes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pushes >= kPushes; }, 60000)) << pushes;
    counting.dispose();
    settle(table);
    for (int section = 0; section < 4; ++section)
        EXPECT_EQ(table->headerViewForSection(section), headers.at(section).data()) << section;
    EXPECT_EQ(page->viewSubscriptionCount(), subscriptions);

    // Headers of sections out of view at a reload go, and are made again when their
    // section comes back; the taps of those that went leave the bag.
    const ui::IndexPath last = ui::IndexPath::forRow(table->numberOfRowsInSection(3) - 1, 3);
    // Alternates between the table's top and its end, each time followed by a reload and a settle,
    // so headers leave the view and come back.
    for (int i = 0; i < 200; ++i) {
        table->scrollToRowAtIndexPath(i % 2 ? ui::IndexPath::forRow(0, 0) : last, ui::TableView::ScrollPosition::None,
                                      false);
        table->reloadData();
        settle(table);
    }
    // At most one extra subscription per section header, four in all.
    EXPECT_LE(page->viewSubscriptionCount(), subscriptions + 4);
}

TEST_F(MarketTabTest, DeletingTheTabWithRowsAndHeadersShownIsClean)
{
    market::MarketTabScreen *back = openTab();
    QPointer<market::AShareMarketScreen> page = aSharePage(back);
    ASSERT_TRUE(waitForLists(page));
    // Shown cells and headers exist before the deletion.
    settle(page->tableView());
    ASSERT_FALSE(page->tableView()->visibleCells().isEmpty());
    QPointer<ui::View> header = page->tableView()->headerViewForSection(0);
    ASSERT_TRUE(header);
    // A press held on a header while everything goes.
    qmtest::Finger(header->findChild<ui::Button *>()).press(QPoint(5, 5));
    // Deletes the window together with the whole tab; the deferred deletes and pending events then
    // run.
    _window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // Both the page and the held header are gone.
    EXPECT_FALSE(page);
    EXPECT_FALSE(header);

    // Rankings that come afterwards reach nothing of the page.
    int pushes = 0;
    const qmtest::ScopedSubscription counting = core::realtime::MarketDataStore::shareManager().callBackZhangFuAmong(core::realtime::MarketDataStore::anyOwner).subscribe(
        [&](const core::realtime::MarketReplyRecord &) { ++pushes; });
    // Sends the gainers' subscription frame, id 2, through the store when no page is left to take
    // it.
    core::realtime::MarketDataStore::shareManager().sendData(firstShowFrames().at(9));
    gateway().tick();
    // Two pushes reach the counter after the page is gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pushes >= 2; }, qmtest::kMarketWaitMs));
    counting.dispose();
}

TEST_F(MarketTabTest, AnIndexErrorLeavesTheTilesAndALosersErrorEmptiesOnlyTheLosers)
{
    // Answers id 1, the tiles, with an error.
    gateway().setErrorQid("1");
    market::MarketTabScreen *back = openTab();
    market::AShareMarketScreen *page = aSharePage(back);
    ASSERT_TRUE(waitForLists(page));
    for (market::MarketIndexButton *tile : page->indexButtons()) {
        // Each tile keeps its "--" placeholders.
        EXPECT_EQ(tile->indexLabel()->text(), "--");
        EXPECT_EQ(tile->changRateLabel()->text(), "-- --");
    }
    // Now the losers, id 3, get an error on the next tick.
    gateway().setErrorQid("3");
    gateway().tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->losersDataSource().isEmpty(); }, qmtest::kMarketWaitMs));
    // The gainers are untouched, and section 2 keeps only their five rows.
    EXPECT_EQ(page->gainersDataSource().size(), 5);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(2), 5);
    // Clears the error id.
    gateway().setErrorQid({});
}

TEST_F(MarketTabTest, EveryPageOfTheTabAndTheIpoScreenOnScreen)
{
    market::MarketTabScreen *back = openTab();
    ASSERT_TRUE(waitForLists(aSharePage(back)));
    // Indexed by segment; the loop visits 1, 2 and 3, then returns to 0.
    const char *shots[] = {"market_tab_ashare_pages", "market_tab_hk", "market_tab_us_page", "market_tab_global"};
    for (int index : {1, 2, 3, 0}) {
        SCOPED_TRACE(shots[index]);
        tapSegment(back, index);
        EXPECT_EQ(back->selectedIndex(), index);
        // The selected page's view is shown in the container.
        EXPECT_TRUE(back->viewControllers().at(index)->view()->isVisibleTo(back->view()));
        // The picture once the page shows its rows priced and laid out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return showsPricedRows(_window->rootViewController()->view()); },
                                    qmtest::kMarketWaitMs))
            << qmtest::shownTexts(_window->rootViewController()->view()).join(' ').toStdString();
        qmtest::saveScreenshot(_window->rootViewController()->view(), shots[index]);
    }
    // The calendar button of the A-share page opens the IPO screen.
    qmtest::tap(aSharePage(back)->stockCalendarButton());
    ASSERT_NE(qobject_cast<market::IpoCalendarScreen *>(_nav->topViewController()), nullptr);
    qmtest::saveScreenshot(_window->rootViewController()->view(), "market_ipo_placeholder");
}

} // namespace
