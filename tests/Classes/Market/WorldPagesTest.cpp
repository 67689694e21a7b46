// The Hong Kong, US and global pages against the gateway: what they send and when,
// their rows, tiles and "more" buttons, and the screens they open.
#include "tests/support/ViewTestAccess.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Market/GlobalMarketScreen.h"
#include "Classes/Market/HongKongMarketScreen.h"
#include "Classes/Market/MarketIndexButton.h"
#include "Classes/Market/MarketKeyListScreen.h"
#include "Classes/Market/MarketQuoteCell.h"
#include "Classes/Market/UsMarketScreen.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "tests/Classes/Market/MarketTestSupport.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/WorldLists.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <functional>
#include <optional>

namespace {

using qmtest::cancel;

// The query tail of every list request, after its codes: sort by ZhangFu descending, then the
// fields a row shows, ending at qid= so the request id can be appended.
const QString kListFields = QStringLiteral("&orderby=ZhangFu&desc=true&field=ZhongWenJianCheng,ZhangFu,ZhangDie,"
                                           "ShiFouTingPai,ZuiXinJia&qid=");

// The arguments one call of the stock-detail maker got.
struct WorldOpened {
    QString name;
    QString code;
    // Defaults to AShare, so a call that carried Global stands apart from an unset entry.
    core::baseui::MarketType marketType = core::baseui::MarketType::AShare;
};

class WorldPagesTest : public qmtest::MarketTest {
protected:
    void SetUp() override
    {
        MarketTest::SetUp();
        // The maker records each call and returns a plain ViewController, so taps are checked
        // without building the stock screen.
        core::baseui::ScreenFactory::shared().setStockDetailMaker([this](const QString &name, const QString &code,
                                                                     core::baseui::MarketType marketType) {
            _opened.append({name, code, marketType});
            return new ui::ViewController();
        });
    }

    void TearDown() override
    {
        // Cleared before the fixture goes, so a later test never calls a lambda that captured this
        // one.
        core::baseui::ScreenFactory::shared().setStockDetailMaker({});
        MarketTest::TearDown();
    }

    template <class Page>
    Page *open()
    {
        auto *page = new Page();
        // show puts the page on screen under a navigation controller. The QPointer reads null once
        // that controller is destroyed.
        _nav = show(page);
        return page;
    }

    static market::MarketQuoteCell *cellAt(market::MarketPageScreen *page, int section, int row)
    {
        ui::TableView *table = page->tableView();
        // The row is scrolled to the middle first so the table has a cell for it. qobject_cast
        // gives null when there is no cell or the cell is another type.
        table->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, section), ui::TableView::ScrollPosition::Middle,
                                      false);
        return qobject_cast<market::MarketQuoteCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, section)));
    }

    // What the row paints: its labels' displayed lines (a cut text with its mark).
    static QStringList rowTexts(market::MarketQuoteCell *cell)
    {
        QStringList texts;
        // Label order is name, price, change. Each label's displayed lines are joined, so a label
        // that wraps or is cut compares as one string, cut mark included.
        for (ui::Label *label : {cell->nameLabel(), cell->priceLabel(), cell->priceRateLabel()})
            texts.append(ui::ViewTestAccess::displayedLines(*label).join(QString()));
        return texts;
    }

    // The codes of a list as a page asks for their quotes: each followed by a comma.
    QString listCodes(const QString &market, const QString &key)
    {
        QString codes;
        // Entries are taken in list order from the gateway's lists for that market and key. For
        // entries HK00101 and HK00102 the result is "HK00101,HK00102,"; the trailing comma matches
        // the obj= part of a request.
        for (const QJsonValue entry : gateway().worldLists().lists(market).value(key).toArray())
            codes += entry.toObject().value("obj").toString() + ',';
        return codes;
    }

    // Every row of every section of a Hong Kong or US page shows a record of its key:
    // named from the lists, its price and change painted whole.
    void expectEveryRowFilled(market::MarketPageScreen *page, const QStringList &keys)
    {
        for (int section = 0; section < keys.size(); ++section) {
            // Section i shows the key at position i in keys. An ASSERT here returns only from this
            // helper, so the calling test goes on.
            const QList<core::realtime::StockQuoteRecord> records = page->recordsForKey(keys.at(section));
            ASSERT_EQ(page->tableView()->numberOfRowsInSection(section), market::MarketPageScreen::kQuoteRowsPerSection);
            for (int row = 0; row < market::MarketPageScreen::kQuoteRowsPerSection; ++row) {
                SCOPED_TRACE(QStringLiteral("%1 row %2").arg(keys.at(section)).arg(row).toStdString());
                market::MarketQuoteCell *cell = cellAt(page, section, row);
                ASSERT_NE(cell, nullptr);
                ASSERT_LT(row, records.size()) << "a row without a record";
                const QStringList shown = rowTexts(cell);
                EXPECT_EQ(shown.at(0), page->viewModel()->nameCodeMap()->value(records.at(row).Obj()));
                EXPECT_EQ(shown.at(1), cell->priceLabel()->text());
                EXPECT_EQ(shown.at(2), cell->priceRateLabel()->text());
                // Painted text equal to the label's text means nothing was cut. A price other than
                // "--" means a quote arrived for the row.
                EXPECT_NE(shown.at(1), "--");
            }
        }
    }

    bool quotesRequested()
    {
        // Scans every request the gateway has seen for the quotes path.
        for (const gateway::Request &r : gateway().requests()) {
            if (r.path == QLatin1String("/main/quotes"))
                return true;
        }
        return false;
    }

    QList<WorldOpened> _opened;
    QPointer<ui::NavigationController> _nav;
};

TEST_F(WorldPagesTest, HongKongPageSubscribesAtLoadThenAsksTilesAndListsOnShow)
{
    auto *page = open<market::HongKongMarketScreen>();
    constexpr int kLength = gateway::WorldLists::kListLength;
    // Both sections must be full before the frames are read, so every request has been sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->hsiDataSource().size() == kLength && page->ahDataSource().size() == kLength; },
                                qmtest::kMarketWaitMs));
    EXPECT_TRUE(quotesRequested());
    const QStringList frames = framesSoFar();
    // The AH list names HK00101 twice, and its request repeats the code as the list does.
    EXPECT_TRUE(listCodes("HK", "AH").startsWith("HK00101,HK00102,HK00103,HK00101,"));
    // Cancels for qid 53, 52 and 51 come first, then the tiles' three index codes under qid 51,
    // then the AH list under 52 and the HSI list under 53.
    EXPECT_EQ(frames,
              (QStringList{cancel(53), cancel(52), cancel(51),
                           "/stkdata?obj=HKHSI,HKHSCEI,HKHSCCI,&field=ZhangFu,ZhangDie,ZuiXinJia&qid=51",
                           "/stkdata?obj=" + listCodes("HK", "AH") + kListFields + "52",
                           "/stkdata?obj=" + listCodes("HK", "HSI") + kListFields + "53"}));
    // The lists reply's version is stored in settings as the gateway's default.
    EXPECT_EQ(core::storage::SettingsStore::getGlobalMarketVersion(), gateway::WorldLists::kDefaultVersion);

    // Tiles: one row high, named, priced by their reply.
    const QList<market::MarketIndexButton *> tiles = page->indexButtons();
    ASSERT_EQ(tiles.size(), 3);
    // The index view is exactly as tall as one tile, which holds only if the three tiles share one
    // row.
    EXPECT_NEAR(page->indexView()->frame().height(), tiles[0]->frame().height(), 1e-9);
    EXPECT_EQ(tiles[1]->nameLabel()->text(), "国企指数");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tiles[0]->indexLabel()->text() != "--"; }, qmtest::kMarketWaitMs));

    // Sections of ten rows: the first ten of HSI by change, named from the lists.
    ASSERT_EQ(page->tableView()->numberOfRowsInSection(0), 10);
    ASSERT_EQ(page->tableView()->numberOfRowsInSection(1), 10);
    market::MarketQuoteCell *first = cellAt(page, 0, 0);
    ASSERT_NE(first, nullptr);
    // The first record is the top by change, since lists are requested ZhangFu descending.
    const core::realtime::StockQuoteRecord best = page->hsiDataSource().first();
    // The price label shows ZuiXinJia with three decimals: for instance 12.5 becomes "12.500".
    EXPECT_EQ(first->priceLabel()->text(), QString::number(best.ZuiXinJia().toDouble(), 'f', 3));
    EXPECT_EQ(first->nameLabel()->text(), page->viewModel()->nameCodeMap()->value(best.Obj()));
    // Every row of both sections shows a record.
    expectEveryRowFilled(page, {"HSI", "AH"});
    // Scrolls back to the first row so the screenshot shows the top of the page.
    cellAt(page, 0, 0);
    qmtest::saveScreenshot(_window->rootViewController()->view(), "market_hk_page");

    // Leaving the screen ends the index subscription only.
    _nav->pushViewController(new ui::ViewController(), false);
    EXPECT_TRUE(framesSoFar().isEmpty());
}

TEST_F(WorldPagesTest, RowsShowDashesUntilTheirRepliesArrive)
{
    // The gateway answers nothing, so the page lays out its rows before any data arrives.
    gateway().setFault(gateway::Fault::Silent);
    auto *page = open<market::UsMarketScreen>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quotesRequested(); }, qmtest::kMarketWaitMs));
    ASSERT_EQ(page->tableView()->numberOfSections(), 3);
    for (int section = 0; section < 3; ++section) {
        ASSERT_EQ(page->tableView()->numberOfRowsInSection(section), 10);
        // The last row of each section shows "--" in all three labels, since no reply has come.
        EXPECT_EQ(rowTexts(cellAt(page, section, 9)), (QStringList{"--", "--", "--"}));
    }
    // The tile names come from the page, not from a reply.
    EXPECT_EQ(page->indexButtons().at(2)->nameLabel()->text(), "标普50");
}

// A list shorter than a section: the rows past its records keep their dashes.
TEST_F(WorldPagesTest, ASectionLongerThanItsListKeepsDashesPastTheRecords)
{
    // Every list is cut to four entries, so the AH section gets four records, for rows 0 to 3.
    gateway().worldLists().setListCut(4);
    auto *page = open<market::HongKongMarketScreen>();
    // Names come from nameCodeMap, so the map must be loaded as well as the records.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->ahDataSource().size() == 4; }, qmtest::kMarketWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->viewModel()->nameCodeMap().has_value(); }, qmtest::kMarketWaitMs));
    // "AH" cut to four entries names HK00101 twice: four records.
    market::MarketQuoteCell *ah = cellAt(page, 1, 3);
    EXPECT_NE(ah->priceLabel()->text(), "--");
    EXPECT_EQ(ah->nameLabel()->text(), page->viewModel()->nameCodeMap()->value(page->ahDataSource().at(3).Obj()));
    // Row 4 is past the four records and keeps its dashes.
    EXPECT_EQ(rowTexts(cellAt(page, 1, 4)), (QStringList{"--", "--", "--"}));
}

// The made-up market fills the Hong Kong and US pages: ten records in every section, and
// behind each "more" a list longer than its screen.
TEST_F(WorldPagesTest, EverySectionIsFullAndMoreHoldsMoreThanAScreen)
{
    struct PageCase {
        const char *name;
        std::function<market::MarketPageScreen *()> open;
        QStringList keys;
    };
    const PageCase pages[] = {
        {"Hong Kong", [this] { return open<market::HongKongMarketScreen>(); }, {"HSI", "AH"}},
        {"US", [this] { return open<market::UsMarketScreen>(); }, {"CN", "TECH", "DJ"}},
    };
    for (const PageCase &c : pages) {
        SCOPED_TRACE(c.name);
        market::MarketPageScreen *page = c.open();
        // Waits until every key has a section's worth of records and the names are loaded.
        // reloadData then repaints any cell laid out before the data arrived.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (const QString &key : c.keys) {
                if (page->recordsForKey(key).size() < market::MarketPageScreen::kQuoteRowsPerSection)
                    return false;
            }
            return page->viewModel()->nameCodeMap().has_value();
        }, qmtest::kMarketWaitMs)) << "a section got fewer records than rows";
        page->tableView()->reloadData();
        expectEveryRowFilled(page, c.keys);
        for (int section = 0; section < c.keys.size(); ++section) {
            SCOPED_TRACE(c.keys.at(section).toStdString());
            // Brings the section's first row to the top so its header is on screen;
            // headerViewForSection can return null otherwise, which the ASSERT catches.
            page->tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, section), ui::TableView::ScrollPosition::Top,
                                                      false);
            ui::View *header = page->tableView()->headerViewForSection(section);
            ASSERT_NE(header, nullptr);
            // The header's button is its "more": tapping it pushes the key's full list.
            qmtest::tap(header->findChild<ui::Button *>());
            auto *list = qobject_cast<market::MarketKeyListScreen *>(_nav->topViewController());
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !list->rows().isEmpty(); }, qmtest::kMarketWaitMs));
            list->tableView()->layoutIfNeeded();
            // After layout, the visible rows are what one screen holds. The list must hold more
            // than that, and more than the gateway's kFullListScreenRows.
            const qsizetype onScreen = list->tableView()->indexPathsForVisibleRows().size();
            EXPECT_GT(list->rows().size(), onScreen) << "the full list fits one screen";
            EXPECT_GT(list->rows().size(), gateway::WorldLists::kFullListScreenRows);
            // Pops back so the next section's header is tapped on the page itself.
            _nav->popViewControllerAnimated(false);
        }
    }
}

TEST_F(WorldPagesTest, RowsAndTilesOpenTheStockScreenInTheWorldForm)
{
    // Lists cut to three entries: the CN section has records only for rows 0 to 2.
    gateway().worldLists().setListCut(3);
    auto *page = open<market::UsMarketScreen>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->cnDataSource().size() == 3; }, qmtest::kMarketWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->viewModel()->nameCodeMap().has_value(); }, qmtest::kMarketWaitMs));

    // The row is brought on screen first. tapRow returns whether the tap reached a row.
    cellAt(page, 0, 0);
    ASSERT_TRUE(qmtest::tapRow(page->tableView(), ui::IndexPath::forRow(0, 0)));
    ASSERT_EQ(_opened.size(), 1);
    const QString code = page->cnDataSource().first().Obj();
    EXPECT_EQ(_opened[0].code, code);
    EXPECT_EQ(_opened[0].name, page->viewModel()->nameCodeMap()->value(code));
    // US rows open the stock screen as Global, not AShare.
    EXPECT_EQ(_opened[0].marketType, core::baseui::MarketType::Global);
    _nav->popViewControllerAnimated(false);

    // A row without a record opens nothing.
    cellAt(page, 0, 5);
    // Row 5 is past the three records: the tap lands, but no maker call follows.
    ASSERT_TRUE(qmtest::tapRow(page->tableView(), ui::IndexPath::forRow(5, 0)));
    EXPECT_EQ(_opened.size(), 1);

    // Back to the very top, so the tile row is on screen for the tap.
    page->tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, 0), ui::TableView::ScrollPosition::Top, false);
    page->tableView()->setContentOffset(QPointF(0, 0));
    market::MarketIndexButton *tile = page->indexButtons().at(2);
    qmtest::tap(tile);
    ASSERT_EQ(_opened.size(), 2);
    // The third tile carries the S&P code and opens its stock screen under the tile's own name.
    EXPECT_EQ(_opened[1].code, "IXSPX");
    EXPECT_EQ(_opened[1].name, "标普50");
    EXPECT_EQ(_opened[1].marketType, core::baseui::MarketType::Global);
}

TEST_F(WorldPagesTest, UnknownOrEmptyTileCodesChangeNoTile)
{
    auto *page = open<market::HongKongMarketScreen>();
    const QList<market::MarketIndexButton *> tiles = page->indexButtons();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tiles[2]->indexLabel()->text() != "--"; }, qmtest::kMarketWaitMs));
    const QString before = tiles[2]->indexLabel()->text();
    // An unknown code, an empty code, and a tile's code with a trailing comma: none matches a tile
    // exactly. A tile that took any of them would read "1.00".
    for (const QString &code : {QString("HKXXXX"), QString(), QString("HKHSI,")}) {
        core::realtime::StockQuoteRecord record;
        record.setObj(code);
        record.setZuiXinJia("1.0");
        page->updateIndexItemWithData(record);
    }
    for (market::MarketIndexButton *tile : tiles)
        EXPECT_NE(tile->indexLabel()->text(), "1.00");
    EXPECT_EQ(tiles[2]->indexLabel()->text(), before);
}

TEST_F(WorldPagesTest, MoreOpensTheFullListOfTheSectionsKey)
{
    auto *page = open<market::HongKongMarketScreen>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->hsiDataSource().size() == gateway::WorldLists::kListLength; },
                                qmtest::kMarketWaitMs));
    const QStringList titles = {"恒指成份", "AH 股"};
    const QStringList keys = {"HSI", "AH"};
    for (int section = 0; section < 2; ++section) {
        SCOPED_TRACE(section);
        page->tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, section),
                                                  ui::TableView::ScrollPosition::Top, false);
        ui::View *header = page->tableView()->headerViewForSection(section);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->findChild<ui::Label *>()->text(), titles.at(section));
        auto *more = header->findChild<ui::Button *>();
        ASSERT_NE(more, nullptr);
        // Each "more" carries kMoreTagBase plus its section, so section 1's button has the base
        // plus 1.
        EXPECT_EQ(more->tag(), market::MarketPageScreen::kMoreTagBase + section);
        qmtest::tap(more);
        auto *list = qobject_cast<market::MarketKeyListScreen *>(_nav->topViewController());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->key(), keys.at(section));
        EXPECT_EQ(list->title(), titles.at(section));
        _nav->popViewControllerAnimated(false);
    }
}

TEST_F(WorldPagesTest, APressOnMoreThatSpansAReloadStillOpensTheFullList)
{
    auto *page = open<market::HongKongMarketScreen>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->hsiDataSource().size() == gateway::WorldLists::kListLength; },
                                qmtest::kMarketWaitMs));
    ui::TableView *table = page->tableView();
    // QPointers show whether the reload destroyed the header or its button.
    QPointer<ui::View> header = table->headerViewForSection(0);
    ASSERT_TRUE(header);
    QPointer<ui::Button> more = header->findChild<ui::Button *>();
    ASSERT_TRUE(more);
    // The finger goes down and stays there, so the press spans the reload below.
    qmtest::Finger(more).press(more->rect().center());
    // A list reply reloads the page while the finger is down.
    table->reloadData();
    table->layoutIfNeeded();
    // Runs pending deferred deletes, so a header dropped by the reload is destroyed now and the
    // QPointer reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(more) << "the header went with the reload, and the press with it";
    EXPECT_EQ(table->headerViewForSection(0), header.data());
    EXPECT_EQ(header->findChild<ui::Label *>()->text(), "恒指成份");
    // The release on the same button completes the tap, which must push the HSI list.
    qmtest::Finger(more).release(more->rect().center());
    auto *list = qobject_cast<market::MarketKeyListScreen *>(_nav->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->key(), "HSI");
}

TEST_F(WorldPagesTest, GlobalPageShowsEveryListedRowWithItsIconAndDecimals)
{
    auto *page = open<market::GlobalMarketScreen>();
    // The global page has no tile row.
    EXPECT_EQ(page->indexView(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->codeStockMap().size() == 30; }, qmtest::kMarketWaitMs));
    const QStringList frames = framesSoFar();
    // The first five frames cancel qids 57 to 61. No frame uses qid 51, the tile qid of the Hong
    // Kong page, and 51 is not cancelled either.
    EXPECT_EQ(frames.mid(0, 5), (QStringList{cancel(57), cancel(58), cancel(59), cancel(60), cancel(61)}));
    for (const QString &frame : frames)
        EXPECT_FALSE(frame.endsWith("qid=51")) << frame.toStdString();
    EXPECT_FALSE(frames.contains(cancel(51)));

    // Rows per section come from the lists: 6, 9, 6, 8 and 7.
    const int rows[] = {6, 9, 6, 8, 7};
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(page->tableView()->numberOfRowsInSection(s), rows[s]) << s;
    // Global section headers carry no "more" button.
    EXPECT_EQ(page->tableView()->headerViewForSection(0)->findChild<ui::Button *>(), nullptr);

    struct Case {
        const char *name;
        int section;
        int row;
        const char *icon; // null: none
        // Digits after the decimal point in the painted price.
        int decimals;
    };
    const Case cases[] = {
        {"常用 first row", 0, 0, "us.png", 2},     {"常用 fifth row", 0, 4, "us.png", 4},
        {"常用 sixth row", 0, 5, "us-rmb.png", 4}, {"全球股指 last", 1, 8, "india.png", 2},
        {"大宗商品 first", 2, 0, "Au.png", 2},     {"大宗商品 past the icons", 2, 5, nullptr, 2},
        {"人民币 last", 3, 7, "rmb-pound", 4},     {"外汇市场 second", 4, 1, "euro-us.png", 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        market::MarketQuoteCell *cell = cellAt(page, c.section, c.row);
        ASSERT_NE(cell, nullptr);
        const market::MarketSecurityRecord &element = page->sectionList(c.section).at(c.row);
        EXPECT_EQ(cell->nameLabel()->text(), element.name);
        // What is painted: every decimal, no truncation mark, the change too.
        const QStringList shown = rowTexts(cell);
        const QString price = shown.at(1);
        EXPECT_EQ(price, cell->priceLabel()->text());
        EXPECT_EQ(shown.at(2), cell->priceRateLabel()->text());
        // Counts the digits after the point: "7.1234" has size 6 and its point at index 1, so 6 -
        // 1 - 1 = 4. A price with no point would count its full length.
        EXPECT_EQ(price.size() - price.indexOf('.') - 1, c.decimals) << price.toStdString();
        // A case with no icon expects an empty image name.
        EXPECT_EQ(cell->iconImageView()->image().name(), c.icon ? QString(c.icon) : QString());
    }
    // Rows open nothing.
    cellAt(page, 0, 0);
    // The tap lands on a row, yet no stock screen opens.
    ASSERT_TRUE(qmtest::tapRow(page->tableView(), ui::IndexPath::forRow(0, 0)));
    EXPECT_TRUE(_opened.isEmpty());
    // Back to the top for the screenshot.
    page->tableView()->setContentOffset(QPointF(0, 0));
    qmtest::saveScreenshot(_window->rootViewController()->view(), "market_global_page");
}

TEST_F(WorldPagesTest, GlobalRowWithoutAQuoteShowsDashesAndAMissingKeyKeepsItsSection)
{
    // The lists reply leaves out key QQ, and the request with qid 59 gets an error.
    gateway().worldLists().setOmittedKey("QQ");
    gateway().setErrorQid("59");
    auto *page = open<market::GlobalMarketScreen>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->tableView()->numberOfRowsInSection(0) == 6; },
                                qmtest::kMarketWaitMs));
    // Section 1 stays on the page with no rows, while sections 0 and 2 keep theirs.
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(1), 0);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(2), 6);
    // The frames sent so far are read and dropped.
    framesSoFar();
    market::MarketQuoteCell *cell = cellAt(page, 2, 0);
    EXPECT_EQ(cell->nameLabel()->text(), "COMEX黄金");
    // The row is named from the lists, but with no quote its price and change show "--".
    EXPECT_EQ(cell->priceLabel()->text(), "--");
    EXPECT_EQ(cell->priceRateLabel()->text(), "--");
}

TEST_F(WorldPagesTest, UsPageScreenshot)
{
    auto *page = open<market::UsMarketScreen>();
    constexpr int kLength = gateway::WorldLists::kListLength;
    // Each wait covers something the screenshot shows: the DJ list, a priced first tile, the CN
    // list and the names.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->djDataSource().size() == kLength; }, qmtest::kMarketWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->indexButtons()[0]->indexLabel()->text() != "--"; },
                                qmtest::kMarketWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->cnDataSource().size() == kLength; }, qmtest::kMarketWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->viewModel()->nameCodeMap().has_value(); }, qmtest::kMarketWaitMs));
    // Reload, offset and layout make the visible rows, checked below, match the final data at the
    // top of the page.
    page->tableView()->reloadData();
    page->tableView()->setContentOffset(QPointF(0, 0));
    _window->layoutIfNeeded();

    // What the picture shows: three named, priced tiles over the first section, whose
    // rows show the listed names with their prices and changes.
    const QList<market::MarketIndexButton *> tiles = page->indexButtons();
    ASSERT_EQ(tiles.size(), 3);
    const QStringList names{"道琼斯", "纳斯达克", "标普50"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tiles[i]->nameLabel()->text(), names.at(i));
        EXPECT_FALSE(tiles[i]->isHidden());
        EXPECT_TRUE(QTest::qWaitFor([&] { return tiles[i]->indexLabel()->text() != "--"; }, qmtest::kMarketWaitMs));
    }
    ui::View *header = page->tableView()->headerViewForSection(0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->findChild<ui::Label *>()->text(), "中概股");
    const QList<ui::IndexPath> visible = page->tableView()->indexPathsForVisibleRows();
    ASSERT_FALSE(visible.isEmpty());
    // The page opens at its first row, directly under the tiles.
    EXPECT_EQ(visible.first(), ui::IndexPath::forRow(0, 0));
    for (const ui::IndexPath &path : visible) {
        if (path.section != 0)
            continue;
        const int row = path.row;
        SCOPED_TRACE(row);
        auto *cell =
            qobject_cast<market::MarketQuoteCell *>(page->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
        ASSERT_NE(cell, nullptr);
        const core::realtime::StockQuoteRecord record = page->cnDataSource().at(row);
        EXPECT_EQ(cell->nameLabel()->text(), page->viewModel()->nameCodeMap()->value(record.Obj()));
        EXPECT_NE(cell->priceLabel()->text(), "--");
        // The change is painted as a percentage.
        EXPECT_TRUE(cell->priceRateLabel()->text().endsWith('%')) << cell->priceRateLabel()->text().toStdString();
    }
    qmtest::saveScreenshot(_window->rootViewController()->view(), "market_us_page");
}

// The contrast of two colours as a reader's eye weighs it: 1 (the same) to 21 (black on
// white), from their relative luminance.
double contrastRatio(QRgb a, QRgb b)
{
    // Each channel goes from 0–255 to 0–1, then is linearised: the low end scales by 1/12.92 and
    // the rest follows the 2.4 power curve.
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const auto luminance = [&](QRgb c) {
        // Green weighs most and blue least in the luminance.
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter luminance over the darker, each plus 0.05: white (1) on black (0) gives 1.05 /
    // 0.05 = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(WorldBadges, TheLettersOfEachCountryStandOutFromTheirCircle)
{
    qmres::init();
    struct Circle {
        qreal x;
        qreal radius;
    };
    // Circles in points: the x of the centre and the radius, all centred at y 12. A single badge
    // fills one circle. A pair puts a left circle at x 10 and a right one at x 20, both of radius
    // 8.
    constexpr Circle kSingle{12, 9};
    constexpr Circle kLeft{10, 8};
    constexpr Circle kRight{20, 8};
    struct Case {
        const char *badge;
        Circle circle;
        std::optional<Circle> over; // drawn over this one
    };
    // For a pair, the left circle is checked with the right one, drawn over it, kept out. Some
    // pairs also check the right circle alone.
    const Case cases[] = {
        {"hk.png", kSingle, {}},           {"us.png", kSingle, {}},           {"uk.png", kSingle, {}},
        {"france.png", kSingle, {}},       {"us-rmb.png", kLeft, kRight},     {"us-larmb.png", kLeft, kRight},
        {"us-hk.png", kLeft, kRight},      {"us-hk.png", kRight, {}},         {"us-japan.png", kLeft, kRight},
        {"us-canadian.png", kLeft, kRight}, {"euro-us.png", kRight, {}},      {"pound-us.png", kRight, {}},
        {"ao-us.png", kLeft, kRight},      {"ao-us.png", kRight, {}},
    };
    constexpr qreal kCentreY = 12;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.badge << " at x " << c.circle.x);
        const ui::Image image = ui::Image::named(QString::fromLatin1(c.badge));
        ASSERT_FALSE(image.isNull());
        const QImage pixels = image.toImage().convertToFormat(QImage::Format_RGB32);
        // Points times scale give pixels. The ground is sampled 2 points inside the top rim on the
        // circle's centre line: for the single circle at scale 2, pixel (24, 10).
        const qreal scale = image.scale();
        // The circle's own colour, just inside its rim and clear of the letters.
        const QRgb ground = pixels.pixel(int(c.circle.x * scale), int((kCentreY - c.circle.radius + 2) * scale));
        // The letters' colour: the one farthest from the ground inside the circle's rim and
        // clear of any circle over it (the edges of the letters blend into the ground).
        double letters = 1;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                // The centre of pixel (x, y) in points, so distances compare with circles given in
                // points.
                const QPointF at((x + 0.5) / scale, (y + 0.5) / scale);
                const auto distance = [&](const Circle &to) { return std::hypot(at.x() - to.x, at.y() - kCentreY); };
                // Skips pixels within 1.5 points of the rim, where the edge blends, and pixels
                // within 1 point past any circle drawn over this one.
                if (distance(c.circle) > c.circle.radius - 1.5 || (c.over && distance(*c.over) < c.over->radius + 1))
                    continue;
                // Keeps the highest contrast with the ground found inside the circle. The start
                // value of 1 is the lowest a ratio can be.
                letters = std::max(letters, contrastRatio(pixels.pixel(x, y), ground));
            }
        }
        // The strongest letter colour must reach a ratio of 4.5 against its circle.
        EXPECT_GE(letters, 4.5);
    }
}

} // namespace
