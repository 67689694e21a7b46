// What the watch-list stock page shows: rows rising, falling, flat and suspended in
// their colours, the sort arrows, the empty page, and the layout at two phone sizes.
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/WatchList/StockListCell.h"
#include "Classes/WatchList/StockListScreen.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "tests/Classes/WatchList/WatchListTestSupport.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/FavorStocks.h"
#include "tools/gateway/MarketData.h"

#include <algorithm>

namespace {

// Rising code: its last price is set above its previous close, and `.mid(2)` strips the two-letter
// market prefix to give the number the code label shows ("600000").
const QString kRise = QStringLiteral("SH600000");
// Falling code: its last price is set below its previous close.
const QString kFall = QStringLiteral("SZ000001");

// Fixture that drives the page's clock through `_now` and keeps the window it builds in `_window`,
// so each `openPage` call replaces the window of the call before.
class StockListLookTest : public qmtest::WatchListTest {
protected:
    // Puts `codes` on the gateway's favourite list, logs in with a fresh token and shows the page
    // in a window of `size` (375x667 by default). It waits for the add button on an empty list, or
    // for one table row per code. The page is still returned on a timeout, and the failure is only
    // flagged.
    watchlist::StockListScreen *openPage(const QStringList &codes, QSize size = QSize(375, 667))
    {
        gateway().favorStocks().setCodes(codes);
        core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
        _window = std::make_unique<ui::Window>(size);
        // The clock lambda reads `_now` at each call, so a test that adds to `_now` moves the
        // page's sort window without real waiting.
        auto *page = new watchlist::StockListScreen([this] { return _now; });
        _nav = show(page);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return codes.isEmpty() ? !page->addButton()->isHidden()
                                       : page->tableView()->numberOfRowsInSection(0) == codes.size();
            },
            qmtest::kWatchListWaitMs));
        return page;
    }

    // Finds a row by its code label, which lacks the market prefix: "SH600000" matches a label of
    // "600000". It returns nullptr when no built cell matches, so callers assert on the result.
    watchlist::StockListCell *cellOf(watchlist::StockListScreen *page, const QString &code)
    {
        ui::TableView *table = page->tableView();
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
            // A row with no built cell gives null here, and that row is skipped.
            auto *cell = qobject_cast<watchlist::StockListCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
            if (cell && cell->codeLabel()->text() == code.mid(2))
                return cell;
        }
        return nullptr;
    }

    // Quotes of every code have arrived and the rows show them.
    bool waitForQuotes(watchlist::StockListScreen *page, const QStringList &codes)
    {
        return QTest::qWaitFor(
            [&] {
                _now += 2000; // past the sort window, so each push redraws
                gateway().tick();
                if (!roundTrip()) // the push has been delivered
                    return false;
                for (const QString &code : codes) {
                    watchlist::StockListCell *cell = cellOf(page, code);
                    // A change label still reading "--" means that row has not drawn a quote yet.
                    if (!cell || cell->priceRateLabel()->text() == "--")
                        return false;
                }
                return true;
            },
            qmtest::kWatchListWaitMs);
    }

    // The sort bar is made anew on each reload and lays its titles out on the next
    // pass of the loop: wait for it before a screenshot.
    static bool waitForSortBar(watchlist::StockListScreen *page)
    {
        return QTest::qWaitFor(
            [&] {
                if (!page->segmentView())
                    return false;
                const auto labels = page->segmentView()->findChildren<ui::Label *>();
                // A width above 1 counts as laid out; an empty label list counts as not ready.
                return !labels.isEmpty() && std::all_of(labels.begin(), labels.end(),
                                                        [](ui::Label *l) { return l->width() > 1; });
            },
            qmtest::kWatchListWaitMs);
    }

    // The test clock starts at 100000 ms and moves only when a test adds to it.
    qint64 _now = 100000;
    ui::NavigationController *_nav = nullptr;
};

TEST_F(StockListLookTest, RowsRiseFallStayFlatOrStandSuspendedInTheirColours)
{
    gateway::MarketData &market = gateway().market();
    const QString flat = gateway::MarketData::flatStockCode();
    const QString suspended = gateway::MarketData::suspendedStockCode();
    const QStringList codes{kRise, kFall, flat, suspended};
    watchlist::StockListScreen *page = openPage(codes);
    // The prices are set before the first wait so the first reply already rises by 5 % and falls
    // by 3 %.
    ASSERT_TRUE(market.setLast(kRise, market.find(kRise)->prevClose * 1.05));
    ASSERT_TRUE(market.setLast(kFall, market.find(kFall)->prevClose * 0.97));
    ASSERT_TRUE(waitForQuotes(page, codes));
    // Each tick also moves prices on its own, so the set prices are put back before each of two
    // more ticks, each 2000 ms later so its push is drawn.
    market.setLast(kRise, market.find(kRise)->prevClose * 1.05);
    market.setLast(kFall, market.find(kFall)->prevClose * 0.97);
    _now += 2000;
    gateway().tick(); // advance moves prices: the last push restores the set ones
    market.setLast(kRise, market.find(kRise)->prevClose * 1.05);
    market.setLast(kFall, market.find(kFall)->prevClose * 0.97);
    _now += 2000;
    gateway().tick();
    // A leading '+' on the rising row shows the +5 % push has reached the cells.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cellOf(page, kRise)->priceRateLabel()->text().startsWith('+'); },
                                qmtest::kWatchListWaitMs));

    // Expected text colours: the price and the change label of a row share one colour.
    struct Want {
        QString code;
        QColor colour;
    } const wants[] = {{kRise, QColor(255, 0, 0)}, {kFall, QColor(0, 238, 48)}};
    for (const Want &w : wants) {
        SCOPED_TRACE(w.code.toStdString());
        watchlist::StockListCell *cell = cellOf(page, w.code);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->priceRateLabel()->textColor(), w.colour);
        EXPECT_EQ(cell->priceLabel()->textColor(), w.colour);
    }
    watchlist::StockListCell *flatCell = cellOf(page, flat);
    ASSERT_NE(flatCell, nullptr);
    // The flat stock shows an unsigned zero change.
    EXPECT_EQ(flatCell->priceRateLabel()->text(), "0.00%");
    // The suspended stock shows this text in place of a percentage.
    watchlist::StockListCell *suspendedCell = cellOf(page, suspended);
    ASSERT_NE(suspendedCell, nullptr);
    EXPECT_EQ(suspendedCell->priceRateLabel()->text(), QStringLiteral("停牌"));

    qmtest::tap(page->segmentView()->buttons().at(2)); // change, descending: rise on top, suspended last
    ui::TableView *table = page->tableView();
    // Rows 0 and 3 are the first and last of the four rows after the sort.
    auto *top = qobject_cast<watchlist::StockListCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    auto *last = qobject_cast<watchlist::StockListCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(3, 0)));
    ASSERT_TRUE(top && last);
    EXPECT_EQ(top->codeLabel()->text(), kRise.mid(2));
    EXPECT_EQ(last->codeLabel()->text(), suspended.mid(2));
    // The tapped column's arrow image reports a descending sort.
    EXPECT_EQ(page->sortState().imageOf(2), "sort_down.png");
    ASSERT_TRUE(waitForSortBar(page));
    qmtest::saveScreenshot(_window.get(), "watchlist_page_rows");
}

TEST_F(StockListLookTest, TheEmptyPageShowsTheAddButton)
{
    // With no codes, `openPage` waits for the add button instead of for rows.
    watchlist::StockListScreen *page = openPage({});
    EXPECT_FALSE(page->addButton()->isHidden());
    // The add button must lie wholly inside the page's view.
    EXPECT_TRUE(page->view()->rect().contains(page->addButton()->geometry()));
    ASSERT_TRUE(waitForSortBar(page));
    qmtest::saveScreenshot(_window.get(), "watchlist_page_empty");
}

TEST_F(StockListLookTest, RowsAndTilesFitTheScreenAtBothPhoneSizes)
{
    // Each size opens a fresh page and window, and both run the same checks.
    for (const QSize size : {QSize(375, 667), QSize(320, 568)}) {
        SCOPED_TRACE(size.width());
        watchlist::StockListScreen *page = openPage({kRise, kFall}, size);
        ASSERT_TRUE(waitForQuotes(page, {kRise, kFall}));
        const QRect screen(QPoint(0, 0), size);
        // The table frame must equal the page view's bounds.
        EXPECT_EQ(page->tableView()->frame(), page->view()->bounds()) << "the table fills the page";
        qreal tilesRight = 0;
        // Three index tiles are checked from left to right; `tilesRight` keeps the previous tile's
        // right edge, starting at 0, with one pixel of slack.
        for (int i = 0; i < 3; ++i) {
            const QRect tile = page->indexView(i)->geometry();
            EXPECT_TRUE(QRect(0, 0, size.width(), size.height()).contains(tile)) << i;
            EXPECT_GE(tile.left(), tilesRight - 1) << "tiles side by side, not overlapping";
            tilesRight = tile.right();
        }
        watchlist::StockListCell *cell = cellOf(page, kRise);
        ASSERT_NE(cell, nullptr);
        // The cell spans the full window width.
        EXPECT_EQ(cell->width(), size.width());
        const QRect name = cell->nameLabel()->geometry();
        const QRect price = cell->priceLabel()->geometry();
        const QRect rate = cell->priceRateLabel()->geometry();
        for (const QRect &r : {name, price, rate})
            EXPECT_TRUE(cell->rect().contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        // `QRect::right()` is inclusive, so two labels may share one pixel column and still pass.
        EXPECT_LE(name.right(), price.left()) << "name and price do not overlap";
        EXPECT_LE(price.right(), rate.left()) << "price and change do not overlap";
        // The shown texts fit their labels.
        EXPECT_LE(ui::Label::widthOfText(cell->priceRateLabel()->text(), cell->priceRateLabel()->font()),
                  rate.width() + 1);
        Q_UNUSED(screen);
        // Each size gets its own screenshot, named by width, for example "watchlist_page_320".
        qmtest::saveScreenshot(_window.get(), QStringLiteral("watchlist_page_%1").arg(size.width()));
    }
}

} // namespace
