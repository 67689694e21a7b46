// The market's full lists against the gateway: the ranking pages and their sort
// header, the sector lists, a block's constituents and the full list of one market key.
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Market/BlockMembersScreen.h"
#include "Classes/Market/FiveMinuteGainersCell.h"
#include "Classes/Market/FiveMinuteGainersScreen.h"
#include "Classes/Market/GainersCell.h"
#include "Classes/Market/GainersScreen.h"
#include "Classes/Market/MarketKeyListScreen.h"
#include "Classes/Market/MarketQuoteCell.h"
#include "Classes/Market/SectorListRequests.h"
#include "Classes/Market/SectorListScreen.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/RefreshHeader.h"
#include "Platform/UI/TableView.h"
#include "tests/Classes/Market/MarketTestSupport.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/MarketBlocks.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QUrlQuery>

namespace {

using qmtest::cancel;

// The same block path the ranking frames carry, kept as the two backslash characters per level
// that appear in the frame text.
const QString kListBlock = QStringLiteral("股票\\\\市场分类\\\\全部A股");

// Builds the qid 11 ranking frame. desc is passed as text, so the empty direction that follows a
// pull can be expected too.
QString rankingText(const QString &field, const QString &desc)
{
    return "/stkdata?gql=block=" + kListBlock + "&orderby=" + field + "&desc=" + desc
        + "&field=ZhongWenJianCheng,ZuiXinJia,ZhangFu,ZhangDie,ShiFouTingPai&mode=2&sub=1&qid=11";
}

// Records what one screen-factory maker was given. role is "theme" or "pager". index stays -1
// unless a pager was asked. names holds the ZhongWenJianCheng of every model handed to the pager.
struct ListOpened {
    QString role;
    QString name;
    QString code;
    qint64 index = -1;
    QStringList names;
    core::baseui::MarketType marketType = core::baseui::MarketType::AShare;
};

class MarketListScreensTest : public qmtest::MarketTest {
protected:
    // Both makers append what they are given to _opened and return a bare controller, so a tap can
    // be checked without building the real screen.
    void SetUp() override
    {
        MarketTest::SetUp();
        core::baseui::ScreenFactory &screens = core::baseui::ScreenFactory::shared();
        screens.setThemeDetailMaker([this](const QString &name, const QString &code) {
            _opened.append({"theme", name, code});
            return new ui::ViewController();
        });
        screens.setStockPagerMaker([this](const QVariantList &models, qint64 index, core::baseui::StockModelType,
                                         core::baseui::MarketType market) {
            // Aggregate order is role, name, code, index. The pager has no single name, and its
            // code is filled in below.
            ListOpened o{"pager", {}, {}, index};
            o.marketType = market;
            for (const QVariant &m : models)
                o.names.append(m.value<core::realtime::StockQuoteRecord>().ZhongWenJianCheng());
            // The code is taken only when the index falls inside the models. An index out of range
            // leaves the code empty instead of reading past the list.
            if (index >= 0 && index < models.size())
                o.code = models.at(index).value<core::realtime::StockQuoteRecord>().Obj();
            _opened.append(o);
            return new ui::ViewController();
        });
    }

    // The makers capture this fixture. Clearing them before the base teardown keeps the shared
    // factory from holding lambdas that point at a destroyed test.
    void TearDown() override
    {
        core::baseui::ScreenFactory::shared().setThemeDetailMaker({});
        core::baseui::ScreenFactory::shared().setStockPagerMaker({});
        MarketTest::TearDown();
    }

    // `screen` pushed over a plain root, as the market page pushes it.
    void open(ui::ViewController *screen)
    {
        // _nav is a QPointer, so it becomes null once the window that owns the navigation
        // controller is released.
        _nav = show(new ui::ViewController());
        _nav->pushViewController(screen, false);
    }

    // An ASSERT inside this void helper returns only from the helper. A timed-out wait therefore
    // skips the tap, and the caller's next check is what fails.
    static void tapHeader(market::SortedListScreen *screen, int item)
    {
        // The last sort's loading view covers the bar, and takes its touches, until its rows are in.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !loading(screen); }, qmtest::kMarketWaitMs));
        component::SegmentButton *button = screen->segmentView()->buttons().at(item);
        qmtest::tap(button);
    }

    static QString imageOf(market::SortedListScreen *screen, int item)
    {
        const ui::Image image = screen->segmentView()->buttons().at(item)->imageView()->image();
        // An empty string stands for a button showing no image, such as the "名称" column.
        return image.isNull() ? QString() : image.name();
    }

    // A screen counts as loading exactly while it holds a loading view.
    static bool loading(core::baseui::BaseScreen *screen) { return screen->loadingView() != nullptr; }

    QList<ListOpened> _opened;
    QPointer<ui::NavigationController> _nav;
};

// Opening asks the ZhangFu ranking descending, with arrow down on column 3. Tapping the active
// column flips its direction. Tapping another column asks it descending and clears the old arrow.
// "名称" sends nothing and clears every arrow. A later pull keeps ZuiXinJia with an empty desc, and
// "涨跌" asks ZhangDie descending.
TEST_F(MarketListScreensTest, RankingPageSortTaps)
{
    auto *page = new market::GainersScreen();
    open(page);
    EXPECT_EQ(page->title(), "涨跌幅");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->rows().size() == 200; }, qmtest::kMarketWaitMs));
    EXPECT_FALSE(loading(page));
    EXPECT_EQ(framesSoFar(), (QStringList{cancel(11), cancel(12), cancel(11), rankingText("ZhangFu", "true")}));
    EXPECT_EQ(imageOf(page, 3), "sort_down.png");
    qmtest::saveScreenshot(_window->rootViewController()->view(), "market_ranking");

    struct Step {
        int item;
        QStringList frames;  // sent by the tap
        QList<std::pair<int, QString>> images;
    } const steps[] = {
        {3, {cancel(11), cancel(12), cancel(11), rankingText("ZhangFu", "false")}, {{3, "sort_up.png"}}},
        {3, {cancel(11), cancel(12), cancel(11), rankingText("ZhangFu", "true")}, {{3, "sort_down.png"}}},
        {1, {cancel(11), cancel(12), cancel(11), rankingText("ZuiXinJia", "true")}, {{3, "sort.png"}, {1, "sort_down.png"}}},
        {0, {}, {{1, "sort.png"}, {3, "sort.png"}}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.item);
        tapHeader(page, step.item);
        EXPECT_EQ(framesSoFar(), step.frames);
        for (const auto &[item, image] : step.images)
            EXPECT_EQ(imageOf(page, item), image) << item;
    }
    // A pull after "名称": the same column, no direction.
    page->tableView()->refreshHeader()->beginRefreshing();
    EXPECT_EQ(framesSoFar(), (QStringList{cancel(11), cancel(12), cancel(11), rankingText("ZuiXinJia", "")}));
    tapHeader(page, 2);
    EXPECT_EQ(framesSoFar(), (QStringList{cancel(11), cancel(12), cancel(11), rankingText("ZhangDie", "true")}));
    // Holds only once all 200 rows have arrived in non-increasing ZhangDie order. This ties the
    // wait to the reply of the last tap rather than an older one.
    const auto byChange = [&] {
        const QList<core::realtime::StockQuoteRecord> &rows = page->rows();
        for (int i = 1; i < rows.size(); ++i) {
            if (rows[i - 1].ZhangDie().toDouble() < rows[i].ZhangDie().toDouble())
                return false;
        }
        return rows.size() == 200;
    };
    ASSERT_TRUE(QTest::qWaitFor(byChange, qmtest::kMarketWaitMs));
    EXPECT_FALSE(loading(page));

    // The fifth row opens the pager on that record with every row.
    ASSERT_TRUE(qmtest::tapRow(page->tableView(), ui::IndexPath::forRow(4, 0)));
    // Exactly one screen is opened, and it is the pager on row 4 with all 200 rows. The code is
    // compared with the row on screen because the order comes from the gateway.
    ASSERT_EQ(_opened.size(), 1);
    EXPECT_EQ(_opened[0].index, 4);
    EXPECT_EQ(_opened[0].names.size(), 200);
    EXPECT_EQ(_opened[0].code, page->rows().at(4).Obj());

    // Leaving cancels the ranking it asked (the five-minute one, 12, it never asked).
    _nav->pushViewController(new ui::ViewController(), false);
    EXPECT_EQ(framesSoFar(), QStringList{cancel(11)});
}

// A press on column 1 is begun, then a ranking push is delivered and the table laid out. Posted
// deferred deletes are flushed, so anything the push replaced is gone. The pressed button must
// still exist, and its release must sort by the latest price.
TEST_F(MarketListScreensTest, APressOnASortColumnThatSpansAPushStillSorts)
{
    auto *page = new market::GainersScreen();
    open(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->rows().size() == 200; }, qmtest::kMarketWaitMs));
    int pushes = 0;
    // anyOwner counts every ranking push, including ones the screen's own subscription receives.
    // The wait below thus knows a push went through while the finger was down.
    const qmtest::ScopedSubscription counting = core::realtime::MarketDataStore::shareManager().callBackAllZhangFuAmong(core::realtime::MarketDataStore::anyOwner).subscribe(
        [&](const core::realtime::MarketReplyRecord &) { ++pushes; });
    component::SegmentButton *column = page->segmentView()->buttons().at(1);
    const QPoint centre = column->rect().center();
    const QPointer<QWidget> pressed = column;
    qmtest::Finger(column).press(centre);
    gateway().tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pushes > 0; }, qmtest::kMarketWaitMs));
    page->tableView()->layoutIfNeeded();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    counting.dispose();
    ASSERT_TRUE(pressed);
    qmtest::Finger(column).release(centre);
    EXPECT_EQ(page->curMainSortType(), 2) << "sorted by the latest price";
    EXPECT_EQ(imageOf(page, 1), "sort_down.png");
    EXPECT_EQ(imageOf(page, 3), "sort.png");
}

TEST_F(MarketListScreensTest, APushThatChangesOneRowRedrawsThatRowAlone)
{
    // The whole market, as large as a real push, with prices the test sets.
    const auto prices = std::make_shared<QHash<int, double>>();
    gateway().wsRoute(QStringLiteral("/stkdata"), [prices](const gateway::WsRequest &) {
        QJsonArray rows;
        for (int i = 0; i < 2000; ++i) {
            rows.append(QJsonObject{{"Obj", QStringLiteral("SH%1").arg(600000 + i)},
                                    {"ZhongWenJianCheng", QStringLiteral("股票%1").arg(i)},
                                    {"ZuiXinJia", prices->value(i, 10.0)},
                                    {"ZhangFu", 1.5},
                                    {"ZhangDie", 0.15},
                                    {"ShiFouTingPai", 0}});
        }
        return QJsonObject{{"RepDataStkData", rows}};
    });
    auto *page = new market::GainersScreen();
    open(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->rows().size() == 2000; }, qmtest::kMarketWaitMs));
    ui::TableView *table = page->tableView();
    table->layoutIfNeeded();
    // More than three visible rows are needed, so at least one unchanged row lies on each side of
    // row 1.
    const QList<ui::IndexPath> shown = table->indexPathsForVisibleRows();
    ASSERT_GT(shown.size(), 3);
    // Marks written behind the table's back stay wherever a row is not drawn again.
    QHash<int, QPointer<market::GainersCell>> cells;
    for (const ui::IndexPath &path : shown) {
        auto *cell = qobject_cast<market::GainersCell *>(table->cellForRowAtIndexPath(path));
        ASSERT_NE(cell, nullptr);
        cell->nameLabel()->setText(QStringLiteral("mark"));
        cells.insert(path.row, cell);
    }

    *prices = {{1, 12.25}, {1500, 9.5}}; // the second row and one far below the screen
    gateway().tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->rows().at(1).ZuiXinJia() == QStringLiteral("12.25"); },
                                qmtest::kMarketWaitMs));
    table->layoutIfNeeded();
    for (const ui::IndexPath &path : shown) {
        SCOPED_TRACE(path.row);
        auto *cell = qobject_cast<market::GainersCell *>(table->cellForRowAtIndexPath(path));
        ASSERT_NE(cell, nullptr);
        // The same cell object must serve each visible row. Only row 1 is rewritten: its name is
        // restored from the record and its price is shown as 12.250.
        EXPECT_EQ(cell, cells.value(path.row).data()) << "every row keeps its cell";
        if (path.row == 1) {
            EXPECT_EQ(cell->nameLabel()->text(), QStringLiteral("股票1"));
            EXPECT_EQ(cell->newestLabel()->text(), QStringLiteral("12.250"));
        } else {
            EXPECT_EQ(cell->nameLabel()->text(), QStringLiteral("mark"));
        }
    }
    // Row 1500 was off screen, yet its record already holds the pushed price.
    EXPECT_EQ(page->rows().at(1500).ZuiXinJia(), QStringLiteral("9.5"));

    // A row that comes into view later shows the newest push.
    table->scrollToRowAtIndexPath(ui::IndexPath::forRow(1500, 0), ui::TableView::ScrollPosition::Top, false);
    table->layoutIfNeeded();
    auto *far = qobject_cast<market::GainersCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(1500, 0)));
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->newestLabel()->text(), QStringLiteral("9.500"));
    EXPECT_EQ(far->nameLabel()->text(), QStringLiteral("股票1500"));
}

TEST_F(MarketListScreensTest, RowsRedrawnInPlaceLookAsTheSameRowsLoadedAfresh)
{
    // As large as a real push: smaller replies are not compared with the one before.
    const auto prices = std::make_shared<QHash<int, double>>();
    gateway().wsRoute(QStringLiteral("/stkdata"), [prices](const gateway::WsRequest &) {
        QJsonArray rows;
        for (int i = 0; i < 2000; ++i) {
            rows.append(QJsonObject{{"Obj", QStringLiteral("SH%1").arg(600000 + i)},
                                    {"ZhongWenJianCheng", QStringLiteral("股票%1").arg(i)},
                                    {"ZuiXinJia", prices->value(i, 10.0)},
                                    {"ZhangFu", 1.5},
                                    {"ZhangDie", 0.15},
                                    {"ShiFouTingPai", 0}});
        }
        return QJsonObject{{"RepDataStkData", rows}};
    });
    // Lays out the table, flushes posted events so the posted measuring pass has run, and then
    // grabs the page.
    const auto shown = [](market::GainersScreen *page) {
        page->tableView()->layoutIfNeeded();
        // What the rows draw past their frames is measured before a paint, in a posted pass.
        QCoreApplication::sendPostedEvents();
        return page->view()->grab().toImage();
    };
    auto *page = new market::GainersScreen();
    open(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->rows().size() == 2000; }, qmtest::kMarketWaitMs));
    *prices = {{0, 10.5}, {2, 9.75}, {3, 123.45}};
    gateway().tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->rows().at(3).ZuiXinJia() == QStringLiteral("123.45"); },
                                qmtest::kMarketWaitMs));
    const QImage inPlace = shown(page);

    // A page opened now loads the same rows in one reply and draws every row afresh.
    _nav->popViewControllerAnimated(false);
    auto *fresh = new market::GainersScreen();
    _nav->pushViewController(fresh, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fresh->rows().size() == 2000; }, qmtest::kMarketWaitMs));
    // The fresh page must already carry the pushed price before its picture is compared with the
    // in-place one.
    ASSERT_EQ(fresh->rows().at(3).ZuiXinJia(), QStringLiteral("123.45"));
    const QImage afresh = shown(fresh);
    ASSERT_FALSE(inPlace.isNull());
    // On a mismatch, both images are saved before the failure is reported, so the difference can
    // be inspected.
    if (inPlace != afresh) {
        qmtest::saveImage(inPlace, "market_ranking_in_place");
        qmtest::saveImage(afresh, "market_ranking_afresh");
        ADD_FAILURE() << "the ranking redrawn in place differs from the same rows loaded afresh (both pictures saved)";
    }
}

// Opening asks FenZhongZhangFu5 descending on qid 12, with the arrow on column 2. The 200 rows
// must be non-increasing by that field. The first cell's name must match the first row.
TEST_F(MarketListScreensTest, FiveMinutePageRanksByTheFiveMinuteChange)
{
    for (int i = 0; i < 30; ++i)
        gateway().tick();
    auto *page = new market::FiveMinuteGainersScreen();
    open(page);
    EXPECT_EQ(page->title(), "5分钟涨幅");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->rows().size() == 200; }, qmtest::kMarketWaitMs));
    EXPECT_EQ(framesSoFar(), (QStringList{cancel(11), cancel(12), cancel(12), cancel(12),
        "/stkdata?gql=block=" + kListBlock + "&orderby=FenZhongZhangFu5&desc=true&field=FenZhongZhangFu5,ZhongWenJianCheng,ZuiXinJia,ZhangFu,ShiFouTingPai&mode=2&sub=1&qid=12"}));
    EXPECT_EQ(imageOf(page, 2), "sort_down.png");
    for (int i = 1; i < page->rows().size(); ++i)
        ASSERT_GE(page->rows()[i - 1].FenZhongZhangFu5().toDouble(), page->rows()[i].FenZhongZhangFu5().toDouble());
    auto *cell = qobject_cast<market::FiveMinuteGainersCell *>(page->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->nameLabel()->text(), page->rows().first().ZhongWenJianCheng());
    qmtest::saveScreenshot(_window->rootViewController()->view(), "market_ranking_5min");
    // A push renews the rows.
    gateway().clearLog();
    gateway().tick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->rows().size() == 200; }, qmtest::kMarketWaitMs));
}

TEST_F(MarketListScreensTest, SectorListsAskForTheirKindAtEveryRankingPush)
{
    // The expected codes come from the gateway's own ranking, run through the same filter the
    // screen uses.
    const QJsonArray ranking = gateway::MarketBlocks::ranking(gateway().market());
    struct Case {
        int type;
        const char *title;
    } const cases[] = {{1, "所有概念"}, {0, "所有行业"}};
    // Type 1 and type 0 each open their own list and must show their own title.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        auto *list = new market::SectorListScreen();
        list->setSectorType(c.type);
        open(list);
        EXPECT_EQ(list->title(), c.title);
        const QStringList codes = market::SectorListRequests::getBanKuaiByType(c.type, ranking);
        // Holds once the rows are exactly the codes of the kind: every row among them, and the
        // counts equal.
        const auto ofTheKind = [&] {
            for (const core::realtime::StockQuoteRecord &row : list->rows()) {
                if (!codes.contains(row.Obj()))
                    return false;
            }
            return list->rows().size() == codes.size();
        };
        ASSERT_TRUE(QTest::qWaitFor(ofTheKind, qmtest::kMarketWaitMs));
        EXPECT_FALSE(loading(list));
        const QString quotes = "/stkdata?obj=" + codes.join(',') + ",&orderby=ZhangFu&desc=true"
            "&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ZuiXinJia,ShiFouTingPai&qid=16";
        // After the ranking ask, each ranking answer leads to cancel 9 and cancel 16, then the
        // quotes of the kind, ordered by ZhangFu descending.
        EXPECT_EQ(framesSoFar(), (QStringList{cancel(15), cancel(16),
            "/sort/range?output=json&field=ZhangFu&market=B$&desc=true&mode=2&sub=1&qid=15",
            cancel(16), cancel(9), cancel(16), quotes}));
        for (int i = 1; i < list->rows().size(); ++i) {
            // Rows without ZhangFu text are left out of the order check.
            if (list->rows()[i].hasText(core::realtime::StockQuoteRecord::Field::ZhangFu)) {
                ASSERT_GE(list->rows()[i - 1].ZhangFu().toDouble(), list->rows()[i].ZhangFu().toDouble());
            }
        }
        qmtest::saveScreenshot(_window->rootViewController()->view(), c.type ? "market_sectors_concepts" : "market_sectors_industries");

        // "名称" and the empty title do nothing.
        tapHeader(list, 0);
        tapHeader(list, 1);
        EXPECT_TRUE(framesSoFar().isEmpty());
        EXPECT_EQ(imageOf(list, 3), "sort_down.png");

        // "最新": the next ranking answer asks for ZuiXinJia descending.
        tapHeader(list, 2);
        EXPECT_EQ(imageOf(list, 3), "sort.png");
        EXPECT_EQ(imageOf(list, 2), "sort_down.png");
        ASSERT_TRUE(waitForFrame(QString(quotes).replace("ZhangFu&desc=true", "ZuiXinJia&desc=true")));
        tapHeader(list, 2);
        EXPECT_EQ(imageOf(list, 2), "sort_up.png");
        ASSERT_TRUE(waitForFrame(QString(quotes).replace("ZhangFu&desc=true", "ZuiXinJia&desc=false")));
        gateway().clearLog();

        // A row opens the sector's theme screen, tapped once the sort's loading view is gone.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !loading(list); }, qmtest::kMarketWaitMs));
        ASSERT_TRUE(qmtest::tapRow(list->tableView(), ui::IndexPath::forRow(0, 0)));
        ASSERT_FALSE(_opened.isEmpty());
        EXPECT_EQ(_opened.last().role, "theme");
        EXPECT_EQ(_opened.last().code, list->rows().first().Obj());
        // Releasing the window closes this case's screen. The frames its closing sends are
        // drained, so the next case starts from none.
        _window.reset();
        (void)framesSoFar();
    }
}

TEST_F(MarketListScreensTest, ASectorPushWithoutCodesOfTheKindAsksNothingAndEndsTheWait)
{
    // Every ranking answer lacks the ranking.
    auto *list = new market::SectorListScreen();
    list->setSectorType(1);
    gateway().setNextMarketData("/sort/range", QJsonObject{{"Id", 30}});
    open(list);
    // cancel(9) is the last frame of the sequence, so waiting for it makes the comparison see the
    // whole sequence.
    ASSERT_TRUE(waitForFrame(cancel(9)));
    EXPECT_EQ(framesSoFar(), (QStringList{cancel(15), cancel(16),
        "/sort/range?output=json&field=ZhangFu&market=B$&desc=true&mode=2&sub=1&qid=15", cancel(16), cancel(9), cancel(16)}));
    // No quotes are asked for, yet the loading view is gone and no rows show.
    EXPECT_FALSE(loading(list));
    EXPECT_TRUE(list->rows().isEmpty());
}

TEST_F(MarketListScreensTest, ConstituentsAskForTheMembersThenTheirQuotes)
{
    const gateway::Sector *sector = gateway::MarketBlocks::findSector("B$993002");
    ASSERT_NE(sector, nullptr);
    auto *page = new market::BlockMembersScreen();
    page->setBlockName(sector->name);
    page->setTitle(sector->name);
    open(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->rows().size() == sector->members.size(); }, qmtest::kMarketWaitMs));
    EXPECT_FALSE(loading(page));
    // The block path used in the members ask, followed by the sector's name, on qid 21.
    const QString members = "/block/obj?gql=block=股票\\\\rir自定义\\\\指数板块\\\\" + sector->name + "&qid=21";
    // %1 is filled with the ordering column. The quotes always ask descending, with sub=1 and
    // mode=2 on qid 22.
    const QString quotes = "/stkdata?obj=" + sector->members.join(',') + ",&orderby=%1&desc=true"
        "&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ZuiXinJia,ShiFouTingPai&&sub=1&mode=2&qid=22";
    EXPECT_EQ(framesSoFar(), (QStringList{cancel(21), cancel(22), members, cancel(22), quotes.arg("ZhangFu")}));
    qmtest::saveScreenshot(_window->rootViewController()->view(), "market_constituents");

    // "涨跌" asks for the members again, then their quotes by change.
    tapHeader(page, 2);
    // The loading view appears at once after the tap, before the members answer arrives.
    EXPECT_TRUE(loading(page));
    ASSERT_TRUE(waitForFrame(quotes.arg("ZhangDie")));
    EXPECT_EQ(framesSoFar(), (QStringList{cancel(21), cancel(22), members, cancel(22), quotes.arg("ZhangDie")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loading(page); }, qmtest::kMarketWaitMs));

    ASSERT_TRUE(qmtest::tapRow(page->tableView(), ui::IndexPath::forRow(1, 0)));
    ASSERT_EQ(_opened.size(), 1);
    EXPECT_EQ(_opened[0].index, 1);
    // The pager gets row 1 and one name per member.
    EXPECT_EQ(_opened[0].names.size(), sector->members.size());
}

// The members ask for an unknown block is followed only by cancel 22. No quotes are asked, the
// wait ends, and no rows show.
TEST_F(MarketListScreensTest, ConstituentsOfAnUnknownBlockAskNoQuotesAndEndTheWait)
{
    auto *page = new market::BlockMembersScreen();
    page->setBlockName("没有这个板块");
    open(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loading(page); }, qmtest::kMarketWaitMs));
    const QStringList frames = framesSoFar();
    EXPECT_EQ(frames, (QStringList{cancel(21), cancel(22),
        "/block/obj?gql=block=股票\\\\rir自定义\\\\指数板块\\\\没有这个板块&qid=21", cancel(22)}));
    EXPECT_TRUE(page->rows().isEmpty());
}

TEST_F(MarketListScreensTest, FullListShowsTheListsNamesAndSnapshotsOnEachTap)
{
    core::storage::SettingsStore::updateGlobalMarketInfo(
        {{"HSI", QVariantList{QVariantMap{{"obj", "HK00001"}, {"name", "恒指甲"}}, QVariantMap{{"obj", "HK00012"}}}}},
        core::storage::SettingsStore::kGlobalMarketOtherKey);
    auto *page = new market::MarketKeyListScreen();
    page->setKey("HSI");
    open(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->rows().size() == 2; }, qmtest::kMarketWaitMs));
    // The full list makes exactly one request: obj lists the stored codes, ordered by ZhangFu
    // descending.
    ASSERT_EQ(gateway().requests().size(), 1);
    const gateway::LoggedRequest request = gateway().requests().first();
    EXPECT_EQ(request.path, "/stkdata");
    EXPECT_EQ(request.queryValue("obj"), "HK00001,HK00012,");
    EXPECT_EQ(request.queryValue("orderby"), "ZhangFu");
    EXPECT_EQ(request.queryValue("desc"), "true");
    QStringList names;
    for (const core::realtime::StockQuoteRecord &row : page->rows())
        names.append(row.ZhongWenJianCheng());
    EXPECT_TRUE(names.contains("恒指甲"));
    // HK00012 has no stored name, so its row shows the name the gateway gives it.
    EXPECT_TRUE(names.contains(gateway::MarketBlocks::findWorld("HK00012")->name));
    // The picture once the rows show their names and quotes, laid out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return qmtest::showsData(_window->rootViewController()->view(), names); },
                                qmtest::kMarketWaitMs))
        << qmtest::shownTexts(_window->rootViewController()->view()).join(' ').toStdString();
    qmtest::saveScreenshot(_window->rootViewController()->view(), "market_full_list");

    // The row is found by its name, because the gateway decides the order of the two rows.
    const int named = int(names.indexOf("恒指甲"));
    ASSERT_TRUE(qmtest::tapRow(page->tableView(), ui::IndexPath::forRow(named, 0)));
    ASSERT_EQ(_opened.size(), 1);
    EXPECT_EQ(_opened[0].names.at(named), "恒指甲");
    // Rows of a full list open the pager as the Global market.
    EXPECT_EQ(_opened[0].marketType, core::baseui::MarketType::Global);
    _nav->popViewControllerAnimated(false);

    // "最新": fetched again, the loading view up until the answer.
    gateway().clearLog();
    tapHeader(page, 1);
    EXPECT_TRUE(loading(page));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loading(page); }, qmtest::kMarketWaitMs));
    ASSERT_EQ(gateway().requests().size(), 1);
    EXPECT_EQ(gateway().requests().first().queryValue("orderby"), "ZuiXinJia");

    // A failed fetch keeps the rows and ends the wait.
    gateway().setNextReply("/stkdata", 500, "application/json", "{}");
    tapHeader(page, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loading(page); }, qmtest::kMarketWaitMs));
    EXPECT_EQ(page->rows().size(), 2);
}

TEST_F(MarketListScreensTest, FullListOfAUSKeyReadsKeyElevenAndWithoutListsAsksNothing)
{
    core::storage::SettingsStore::updateGlobalMarketInfo({{"DJ", QVariantList{QVariantMap{{"obj", "USAQM"}, {"name", "道指甲"}}}}},
                                              core::storage::SettingsStore::kGlobalMarketUSKey);
    auto *dj = new market::MarketKeyListScreen();
    dj->setKey("DJ");
    open(dj);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dj->rows().size() == 1; }, qmtest::kMarketWaitMs));
    EXPECT_EQ(dj->rows().first().ZhongWenJianCheng(), "道指甲");
    // Releasing the window and clearing the log leaves the HSI screen to start from an empty
    // request log.
    _window.reset();
    gateway().clearLog();

    auto *hsi = new market::MarketKeyListScreen();
    hsi->setKey("HSI");
    open(hsi);
    tapHeader(hsi, 1);
    // Without a stored list nothing is built, so nothing can be on its way.
    EXPECT_TRUE(gateway().requests().isEmpty());
    EXPECT_TRUE(hsi->rows().isEmpty());
    EXPECT_FALSE(loading(hsi));
}

} // namespace

namespace {

// After a memory warning the rows and the table are empty. Pushes are still delivered but reach
// nothing until the rebinding. The rebinding runs 10 ms past kMemoryWarningRebindDelayMs on the
// manual clock, after which the next push fills all 200 rows again.
TEST_F(MarketListScreensTest, AMemoryWarningDropsTheRowsUntilTheNextPushAfterTheRebinding)
{
    // The rebinding waits on the UI layer's clock: stepped here, never waited out.
    const bool wasManual = ui::Animation::manualClock();
    ui::Animation::setManualClock(true);
    // The guard restores the earlier clock mode even when an ASSERT returns early.
    const auto restore = qScopeGuard([wasManual] { ui::Animation::setManualClock(wasManual); });
    auto *page = new market::GainersScreen();
    open(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->rows().size() == 200; }, qmtest::kMarketWaitMs));
    page->didReceiveMemoryWarning();
    EXPECT_TRUE(page->rows().isEmpty());
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);

    // A push before the rebinding reaches nothing; the request itself still runs.
    int pushes = 0;
    const qmtest::ScopedSubscription counting = core::realtime::MarketDataStore::shareManager().callBackAllZhangFuAmong(core::realtime::MarketDataStore::anyOwner).subscribe(
        [&](const core::realtime::MarketReplyRecord &) { ++pushes; });
    // Ticks the gateway once and waits until exactly one more push has arrived.
    const auto pushDelivered = [&] {
        const int before = pushes;
        gateway().tick();
        return QTest::qWaitFor([&] { return pushes == before + 1; }, qmtest::kMarketWaitMs);
    };
    ASSERT_TRUE(pushDelivered());
    EXPECT_TRUE(page->rows().isEmpty());
    // The clock is advanced in seconds, to 10 ms before the rebind delay. Rows must still be empty
    // after this push.
    ui::Animation::advanceClock(core::baseui::BaseScreen::kMemoryWarningRebindDelayMs / 1000.0 - 0.01);
    ASSERT_TRUE(pushDelivered());
    EXPECT_TRUE(page->rows().isEmpty()) << "not yet rebound";

    // Rebound, the rows come back with the next push, not before.
    ui::Animation::advanceClock(0.02);
    ASSERT_TRUE(qmtest::runQueuedCalls());
    EXPECT_TRUE(page->rows().isEmpty());
    ASSERT_TRUE(pushDelivered());
    EXPECT_EQ(page->rows().size(), 200);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 200);
    counting.dispose();
}

} // namespace
