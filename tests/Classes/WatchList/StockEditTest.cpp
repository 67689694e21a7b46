// The watch-list edit page on a shown window against the gateway: picking rows and
// the footer's look, deleting logged in (after the reply) and out (at once, in the
// local table), and moving a row to the top.
#include "Classes/Core/BaseUI/ButtonSelectedLook.h"
#include "Classes/Core/Models/CodeMatchRecord.h"
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/RequestQueue.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/WatchList/StockEditCell.h"
#include "Classes/WatchList/StockEditScreen.h"
#include "Classes/WatchList/StockListScreen.h"
#include "Classes/WatchList/StockListCell.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Toast.h"
#include "tests/Classes/WatchList/WatchListTestSupport.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Settle.h"
#include "tools/gateway/FavorStocks.h"
#include "tests/support/Taps.h"

namespace {

// Codes in server form, a two-letter market prefix plus six digits. The rows show only the digits,
// as shownCodes expects.
const QStringList kCodes{"SH600000", "SZ000001", "SZ000003", "SZ300001"};

class StockEditTest : public qmtest::WatchListTest {
protected:
    void SetUp() override
    {
        WatchListTest::SetUp();
        // Installs the app's selected look for buttons. TearDown removes the hook so other tests
        // get the default look.
        core::baseui::installButtonSelectedLook();
    }
    void TearDown() override
    {
        ui::Button::setSelectedLookHook({});
        WatchListTest::TearDown();
    }

    // The edit page over the store's list: on the server (logged in) or in the local
    // table (logged out, newest first).
    watchlist::StockEditScreen *openEdit(bool loggedIn)
    {
        // Logged in: the gateway holds the list, and a token it issued is stored so the store
        // loads from the server.
        if (loggedIn) {
            gateway().favorStocks().setCodes(kCodes);
            core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
        } else {
            // Logged out: each stock is saved to the local table with a name built from its code.
            for (const QString &code : kCodes) {
                core::models::CodeMatchRecord stock;
                stock.DaiMa = code;
                stock.MingCheng = QStringLiteral("名") + code;
                core::storage::DatabaseStore::shareManager().savePortfolioStocks(stock);
            }
        }
        // Waits for the store's load to deliver before the page is built, so its table shows all
        // four rows. The subscription ends when d leaves scope.
        bool loaded = false;
        qmtest::ScopedSubscription d = watchlist::WatchListStore::shared().loadDataSource().subscribe(
            [&](const QList<core::models::WatchedStockRecord> &) { loaded = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return loaded; }, qmtest::kWatchListWaitMs));
        auto *edit = new watchlist::StockEditScreen();
        _nav = show(new ui::ViewController());
        _nav->pushViewController(edit, false);
        EXPECT_EQ(edit->tableView()->numberOfRowsInSection(0), kCodes.size());
        // Clears the gateway log so later request counts cover only the test's own actions.
        gateway().clearLog();
        return edit;
    }

    // Returns the cell at a row, or null if that row's cell is not an edit cell.
    static watchlist::StockEditCell *cellAt(watchlist::StockEditScreen *edit, int row)
    {
        return qobject_cast<watchlist::StockEditCell *>(
            edit->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
    // A failed ASSERT here returns only from this helper; the calling test carries on.
    static void tap(ui::Button *button)
    {
        ASSERT_NE(button, nullptr);
        qmtest::tap(button);
    }
    static void pick(watchlist::StockEditScreen *edit, int row)
    {
        watchlist::StockEditCell *cell = cellAt(edit, row);
        ASSERT_NE(cell, nullptr);
        tap(cell->selectButton());
    }
    // Returns the code labels from top to bottom. "?" marks a row whose cell is not an edit cell.
    static QStringList shownCodes(watchlist::StockEditScreen *edit)
    {
        QStringList out;
        for (int row = 0; row < edit->tableView()->numberOfRowsInSection(0); ++row) {
            watchlist::StockEditCell *cell = cellAt(edit, row);
            out.append(cell ? cell->codeLabel()->text() : QStringLiteral("?"));
        }
        return out;
    }
    // Counts the DELETE requests the gateway logged since clearLog. The const_cast lets this const
    // method call gateway().
    int deleteRequests() const
    {
        int n = 0;
        for (const gateway::LoggedRequest &r : const_cast<StockEditTest *>(this)->gateway().requests())
            n += r.method == "DELETE" ? 1 : 0;
        return n;
    }

    ui::NavigationController *_nav = nullptr;
};

// The footer is a 49-high bar at the bottom of the view, with the table filling the space above.
// No picks shows the grey look with 0, three picks the blue look with 3, and unpicking all three
// returns to grey.
TEST_F(StockEditTest, TheFooterCountsPicksInItsTwoLooks)
{
    watchlist::StockEditScreen *edit = openEdit(true);
    EXPECT_EQ(edit->title(), QStringLiteral("自选股"));
    EXPECT_EQ(shownCodes(edit), (QStringList{"600000", "000001", "000003", "300001"}));
    const qreal viewHeight = edit->view()->bounds().height();
    EXPECT_EQ(edit->footView()->frame(), QRectF(0, viewHeight - 49, 375, 49));
    EXPECT_EQ(edit->tableView()->frame(), QRectF(0, 0, 375, viewHeight - 49));

    struct Look {
        QString text;
        QColor textColour;
        QString icon;
        QColor background;
    };
    const auto expectLook = [&](const Look &want) {
        EXPECT_EQ(edit->footLabel()->text(), want.text);
        EXPECT_EQ(edit->footLabel()->textColor(), want.textColour);
        EXPECT_EQ(edit->footIcon()->image().name(), want.icon);
        EXPECT_EQ(edit->footView()->backgroundColor(), want.background);
        // Icon and text centred together, 10 apart; the label 200 x 49 from the top.
        const QRectF icon = edit->footIcon()->frame();
        const QRectF label = edit->footLabel()->frame();
        const qreal textWidth = ui::Label::widthOfText(want.text, edit->footLabel()->font());
        // The icon, the 10 gap and the text are centred as a group. The icon's left edge plus half
        // their total width gives 375 / 2 = 187.5.
        EXPECT_NEAR(icon.left() + (icon.width() + 10 + textWidth) / 2, 375.0 / 2, 0.01);
        EXPECT_NEAR(icon.center().y(), 49.0 / 2, 0.01);
        // The label starts 10 right of the icon and is always 200 by 49, whatever its text width.
        EXPECT_EQ(label, QRectF(icon.right() + 10, 0, 200, 49));
        EXPECT_EQ(edit->footButton()->frame(), QRectF(0, 0, 375, 49));
    };
    const Look none{QStringLiteral("删除(0)"), QColor(160, 160, 160), "delete_u.png", QColor(68, 68, 68)};
    expectLook(none);

    pick(edit, 0);
    pick(edit, 2);
    pick(edit, 3);
    expectLook({QStringLiteral("删除(3)"), Qt::white, "delete_s.png", QColor(90, 150, 255)});
    EXPECT_TRUE(cellAt(edit, 2)->selectButton()->isSelected());
    EXPECT_FALSE(cellAt(edit, 1)->selectButton()->isSelected());
    qmtest::saveScreenshot(_window.get(), "watchlist_edit_picks");

    // Tapping a picked row's select button again unpicks it.
    for (int row : {0, 2, 3})
        pick(edit, row);
    expectLook(none);
}

TEST_F(StockEditTest, AFooterTapWithoutPicksSendsNothing)
{
    watchlist::StockEditScreen *edit = openEdit(true);
    tap(edit->footButton());
    ASSERT_TRUE(qmtest::settleHttp());
    EXPECT_EQ(deleteRequests(), 0);
    EXPECT_EQ(edit->tableView()->numberOfRowsInSection(0), kCodes.size());
}

// Logged out, the delete happens on the tap itself. The rows go, the count resets, the picks
// empty, only unpicked stocks stay in the local table, and no DELETE is sent.
TEST_F(StockEditTest, LoggedOutDeletingRemovesTheRowsAtOnceAndFromTheLocalTable)
{
    watchlist::StockEditScreen *edit = openEdit(false);
    const QStringList before = shownCodes(edit);
    pick(edit, 1);
    pick(edit, 3);
    tap(edit->footButton());
    EXPECT_EQ(shownCodes(edit), (QStringList{before.at(0), before.at(2)}));
    EXPECT_EQ(edit->footLabel()->text(), QStringLiteral("删除(0)"));
    EXPECT_TRUE(edit->selectedSet().isEmpty());
    QStringList stored;
    for (const core::models::WatchedStockRecord &entry : core::storage::DatabaseStore::shareManager().getPortfolioStocksArray())
        stored.append(entry.eCode.mid(2));
    stored.sort();
    QStringList kept{before.at(0), before.at(2)};
    kept.sort();
    EXPECT_EQ(stored, kept);
    EXPECT_EQ(deleteRequests(), 0);
}

// Logged out on a full disk: a delete or a set-top that the local table refuses changes
// nothing on the page, the picks stay, and the user is told.
TEST_F(StockEditTest, LoggedOutOnAFullDiskNothingMovesAndTheUserIsTold)
{
    // The disk is made full only after openEdit, so the four rows are written first.
    qmtest::FullDiskScope disk;
    watchlist::StockEditScreen *edit = openEdit(false);
    const QStringList before = shownCodes(edit);
    // The text of the toast shown when a local write fails.
    const QString failed = QString::fromUtf8(core::storage::DatabaseStore::kWriteFailedText);
    disk.setFull(true);

    pick(edit, 1);
    tap(edit->footButton());
    EXPECT_EQ(shownCodes(edit), before);
    EXPECT_EQ(edit->footLabel()->text(), QStringLiteral("删除(1)")) << "the refused row stays picked";
    EXPECT_EQ(ui::Toast::visibleTexts(), QStringList{failed});

    // Removes the delete's toast, so the next check sees only the one from the set-top.
    qDeleteAll(edit->view()->window()->findChildren<ui::Toast *>());
    // A later second: the set-top has a new time to write (the same time would need no write).
    core::storage::DatabaseStore::setClock([] { return 4.0e9; });
    tap(cellAt(edit, 3)->setTopButton());
    // The clock is restored right after the tap, so later writes use real time.
    core::storage::DatabaseStore::setClock({});
    EXPECT_EQ(shownCodes(edit), before) << "a refused set-top moves nothing";
    EXPECT_EQ(ui::Toast::visibleTexts(), QStringList{failed});

    disk.setFull(false);
    // The local table still holds all four stocks, so the refused delete changed nothing.
    EXPECT_EQ(core::storage::DatabaseStore::shareManager().getPortfolioStocksArray().size(), before.size());
    // The pick survived the refusal, so this single tap now deletes it.
    tap(edit->footButton());
    EXPECT_EQ(shownCodes(edit).size(), before.size() - 1) << "with room again the delete goes through";
}

// The gateway delays its answer on the favourite-stocks path, so the page can be checked before
// the reply. Rows 3 and 1 are picked in that order, yet the request lists their codes in row
// order.
TEST_F(StockEditTest, LoggedInTheRowsGoOnlyWhenTheServerAnswers)
{
    watchlist::StockEditScreen *edit = openEdit(true);
    gateway().setPathDelay(QString::fromLatin1(gateway::FavorStocks::kPath), 300);
    pick(edit, 3);
    pick(edit, 1);
    tap(edit->footButton());
    EXPECT_EQ(edit->tableView()->numberOfRowsInSection(0), 4) << "nothing changes before the reply";
    EXPECT_EQ(edit->footLabel()->text(), QStringLiteral("删除(2)"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->tableView()->numberOfRowsInSection(0) == 2; },
                                qmtest::kWatchListWaitMs));
    EXPECT_EQ(shownCodes(edit), (QStringList{"600000", "000003"}));
    EXPECT_EQ(edit->footLabel()->text(), QStringLiteral("删除(0)"));
    EXPECT_EQ(gateway().favorStocks().codes(), (QStringList{"SH600000", "SZ000003"}));
    ASSERT_EQ(deleteRequests(), 1);
    for (const gateway::LoggedRequest &r : gateway().requests()) {
        if (r.method == "DELETE") {
            EXPECT_EQ(r.formValues("associatedKeys[]"), (QStringList{"SZ000001", "SZ300001"})) << "row order";
        }
    }
}

TEST_F(StockEditTest, AFailedDeleteKeepsTheRowsAndThePicks)
{
    watchlist::StockEditScreen *edit = openEdit(true);
    // Makes the gateway answer the delete with status 500.
    gateway().favorStocks().setFailStatus(500);
    pick(edit, 0);
    tap(edit->footButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return deleteRequests() == 1; }, qmtest::kWatchListWaitMs));
    ASSERT_TRUE(qmtest::settleHttp()); // the refusal has been handled
    EXPECT_EQ(edit->tableView()->numberOfRowsInSection(0), 4);
    EXPECT_EQ(edit->footLabel()->text(), QStringLiteral("删除(1)"));
    EXPECT_TRUE(cellAt(edit, 0)->selectButton()->isSelected());
}

// Runs logged in, then logged out. Before the second pass the token is removed and both shared
// stores are reset, so openEdit refills the local table. Set-top moves row 3 to the top, and the
// picked row slides to row 2 and stays picked.
TEST_F(StockEditTest, SetTopMovesTheRowAtOnceAndKeepsThePicks)
{
    for (bool loggedIn : {true, false}) {
        SCOPED_TRACE(loggedIn ? "logged in" : "logged out");
        if (!loggedIn) {
            core::storage::SettingsStore::removeLoginToken();
            core::storage::DatabaseStore::resetShared();
            watchlist::WatchListStore::resetShared();
        }
        watchlist::StockEditScreen *edit = openEdit(loggedIn);
        const QStringList before = shownCodes(edit);
        pick(edit, 1);
        const QString picked = before.at(1);
        const QString moved = before.at(3);
        tap(cellAt(edit, 3)->setTopButton());
        EXPECT_EQ(shownCodes(edit), (QStringList{moved, before.at(0), before.at(1), before.at(2)}));
        EXPECT_EQ(edit->footLabel()->text(), QStringLiteral("删除(1)"));
        EXPECT_TRUE(cellAt(edit, 2)->selectButton()->isSelected()) << "the picked row stays picked";
        if (loggedIn) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return gateway().favorStocks().codes().value(0).endsWith(moved); },
                                        qmtest::kWatchListWaitMs));
            // The reply lands here, not in the logged-out pass below.
            const core::network::RequestQueue &queue = core::network::HttpClient::shareRequest().requestQueue();
            // Waits for the request queue to empty, so the set-top's reply is handled before the
            // stores are reset.
            ASSERT_TRUE(QTest::qWaitFor([&] { return queue.inFlightCount() == 0; }, qmtest::kWatchListWaitMs));
        }
        Q_UNUSED(picked);
    }
}

// The first segment button opens the edit page. The test deletes 600000, sets 300001 (now row 2)
// to the top and goes back; the list page must then show the server's new order.
TEST_F(StockEditTest, TheEditEntryOpensThePageAndTheStockPageShowsItsChangesOnReturn)
{
    gateway().favorStocks().setCodes(kCodes);
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    auto *page = new watchlist::StockListScreen();
    _nav = show(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->tableView()->numberOfRowsInSection(0) == kCodes.size(); },
                                qmtest::kWatchListWaitMs));
    qmtest::tap(page->segmentView()->buttons().at(0));
    auto *edit = qobject_cast<watchlist::StockEditScreen *>(_nav->topViewController());
    ASSERT_NE(edit, nullptr) << "编辑 opens the edit page";
    EXPECT_EQ(shownCodes(edit), (QStringList{"600000", "000001", "000003", "300001"}));

    pick(edit, 0);
    tap(edit->footButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->tableView()->numberOfRowsInSection(0) == 3; },
                                qmtest::kWatchListWaitMs));
    tap(cellAt(edit, 2)->setTopButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return gateway().favorStocks().codes().value(0) == "SZ300001"; },
                                qmtest::kWatchListWaitMs));

    // Pops without animation. The page's new rows are awaited rather than checked at once.
    _nav->popViewControllerAnimated(false);
    const auto pageCodes = [&] {
        QStringList out;
        for (const core::models::WatchedStockRecord &entry : page->rows())
            out.append(entry.eCode);
        return out;
    };
    const bool shown = QTest::qWaitFor(
        [&] { return pageCodes() == QStringList({"SZ300001", "SZ000001", "SZ000003"}); }, qmtest::kWatchListWaitMs);
    // On failure, prints the page's list and the server's list side by side.
    EXPECT_TRUE(shown) << pageCodes().join(',').toStdString() << " server "
                       << gateway().favorStocks().codes().join(',').toStdString();
}

} // namespace
