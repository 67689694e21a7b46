// The stock search against the gateway: lookups per reported text, keyboard switches,
// replies arriving out of order, following and unfollowing matches, opening them.
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Models/CodeMatchRecord.h"
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/WatchList/LetterKeyboardView.h"
#include "Classes/WatchList/NumberPadView.h"
#include "Classes/WatchList/StockSearchCell.h"
#include "Classes/WatchList/StockSearchScreen.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Toast.h"
#include "tests/Classes/WatchList/WatchListTestSupport.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/FavorStocks.h"
#include "tools/gateway/SearchRoutes.h"
#include "tests/support/Taps.h"

#include <QJsonArray>
#include <QPointer>

#include <memory>

namespace {

// Every edit sends this frame first, with the same qid as the lookup that follows it.
const QString kCancel = QStringLiteral("/cancel?qid=5");

QString lookup(const QString &input)
{
    // The input is put into the frame as it is given, so a caller that expects escaping passes
    // text that is already escaped. The count of 20 is the number of rows the slow-reply test
    // expects.
    return QStringLiteral("/kbspirit?input=%1&kuozhan=1&count=20&market=SH,SZ&type=0&qid=5").arg(input);
}

class StockSearchTest : public qmtest::WatchListTest {
protected:
    // The shared factory's makers are replaced so that opening a match records "stock name code"
    // or "index name code" in _opened and builds an empty controller in place of a real detail
    // screen.
    void SetUp() override
    {
        WatchListTest::SetUp();
        core::baseui::ScreenFactory &screens = core::baseui::ScreenFactory::shared();
        screens.setStockDetailMaker([this](const QString &name, const QString &code, core::baseui::MarketType) {
            _opened.append(QStringLiteral("stock ") + name + QLatin1Char(' ') + code);
            return new ui::ViewController();
        });
        screens.setIndexDetailMaker([this](const QString &name, const QString &code) {
            _opened.append(QStringLiteral("index ") + name + QLatin1Char(' ') + code);
            return new ui::ViewController();
        });
    }
    void TearDown() override
    {
        // The makers capture this fixture, so they are cleared before it is destroyed and the
        // shared factory never keeps a lambda pointing at a dead test.
        core::baseui::ScreenFactory::shared().setStockDetailMaker({});
        core::baseui::ScreenFactory::shared().setIndexDetailMaker({});
        WatchListTest::TearDown();
    }

    // The search pushed over a root screen, its field first responder with the pad.
    watchlist::StockSearchScreen *openSearch()
    {
        auto *nav = show(new ui::ViewController());
        auto *search = new watchlist::StockSearchScreen();
        nav->pushViewController(search, false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return search->isViewLoaded(); }, qmtest::kWatchListWaitMs));
        _pad = search->numberPadView();
        // Focusing the field reported its empty text, which is looked up like any other.
        EXPECT_TRUE(waitForFrame(lookup(QString())));
        // Dropping the focus lookup means each test compares only the frames that its own actions
        // sent.
        gateway().clearLog();
        return search;
    }

    // This needs openSearch to have set _pad first; before that, _pad is null.
    void press(const QString &digit) { qmtest::tap(_pad->digitKey(digit)); }

    // The lookup frames since the last clearLog(), after a sentinel has passed them.
    QStringList lookupFrames()
    {
        waitPast(0);
        QStringList frames = gateway().wsFrames();
        // Frames carrying qid 99 are removed, so the list holds only frames the screen sent with
        // qid 5.
        frames.removeAll(QStringLiteral("/cancel?qid=99"));
        return frames;
    }

    // The check polls the screen's rows until ready accepts them or the watch-list wait runs out.
    // nodiscard makes each caller check for a timeout instead of ignoring it.
    [[nodiscard]] bool waitForRows(watchlist::StockSearchScreen *search, const std::function<bool(const QList<core::models::CodeMatchRecord> &)> &ready)
    {
        return QTest::qWaitFor([&] { return ready(search->rows()); }, qmtest::kWatchListWaitMs);
    }

    // The result is null when the table has no StockSearchCell for that row, which is why callers
    // assert on it before use.
    watchlist::StockSearchCell *cellAt(watchlist::StockSearchScreen *search, int row)
    {
        return qobject_cast<watchlist::StockSearchCell *>(
            search->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }

    watchlist::NumberPadView *_pad = nullptr;
    QStringList _opened;
};

TEST_F(StockSearchTest, OpensWithTitlePlaceholderAndThePadDocked)
{
    watchlist::StockSearchScreen *search = openSearch();
    EXPECT_EQ(search->title(), QStringLiteral("自选股"));
    EXPECT_EQ(search->searchBar()->searchTextField()->placeholder(), QStringLiteral("股票代码/中文简称/拼音首字母"));
    EXPECT_TRUE(search->searchBar()->searchTextField()->isFirstResponder());
    // The search docks its own number pad as the input view in place of a system keyboard.
    EXPECT_EQ(_window->dockedInputView(), _pad);
    EXPECT_EQ(_pad->frame().height(), 200);
    EXPECT_EQ(_pad->delegate(), search);
}

TEST_F(StockSearchTest, EachDigitSendsTheCancelThenTheLookupOfTheWholeText)
{
    watchlist::StockSearchScreen *search = openSearch();
    gateway().clearLog();
    press("6");
    press("0");
    press("0");
    // Each digit cancels the last lookup and then looks up the whole text so far: "6", then "60",
    // then "600", which gives three pairs.
    EXPECT_EQ(lookupFrames(), (QStringList{kCancel, lookup("6"), kCancel, lookup("60"), kCancel, lookup("600")}));
    EXPECT_TRUE(waitForRows(search, [](const auto &rows) {
        return !rows.isEmpty() && std::all_of(rows.begin(), rows.end(), [](const core::models::CodeMatchRecord &r) {
            // mid(2) drops the two-letter market prefix, so a code such as SH600000 is matched on
            // 600000.
            return r.DaiMa.mid(2).startsWith(QStringLiteral("600"));
        });
    }));
}

TEST_F(StockSearchTest, ClearAndDeleteOnAnEmptyFieldSendNothingAndKeepTheRows)
{
    watchlist::StockSearchScreen *search = openSearch();
    press("6");
    // Rows are loaded first so that the row-count check at the end can show they were kept.
    ASSERT_TRUE(waitForRows(search, [](const auto &rows) { return !rows.isEmpty(); }));
    const int rowCount = int(search->rows().size());
    gateway().clearLog();
    // Clearing empties a field that held "6", yet the empty lookups check below shows that, unlike
    // a digit, it sends no lookup.
    qmtest::tap(_pad->keyWithTag(watchlist::NumberPadView::kClearTag));
    EXPECT_EQ(search->searchBar()->text(), QString());
    qmtest::tap(_pad->keyWithTag(watchlist::NumberPadView::kDeleteTag));
    // Delete on the now-empty field, the cancel button and the search key add no frames either.
    qmtest::tap(search->searchBar()->cancelButton());
    qmtest::tap(_pad->keyWithTag(watchlist::NumberPadView::kSearchTag));
    EXPECT_TRUE(lookupFrames().isEmpty());
    EXPECT_EQ(search->rows().size(), rowCount);
}

TEST_F(StockSearchTest, DeleteDropsTheLastCharacterAndLooksUpTheRest)
{
    openSearch();
    press("3");
    press("0");
    ASSERT_TRUE(waitForFrame(lookup("30")));
    gateway().clearLog();
    qmtest::tap(_pad->keyWithTag(watchlist::NumberPadView::kDeleteTag));
    // Delete turns "30" into "3" and sends the same cancel-and-lookup pair that a typed edit
    // sends.
    EXPECT_EQ(lookupFrames(), (QStringList{kCancel, lookup("3")}));
}

// Searches share one pair of keyboards, which goes with the last of them.
TEST_F(StockSearchTest, SearchesShareTheKeyboardsWhichGoWithTheLast)
{
    // Two screens are built without being shown, to check how they share their keyboards.
    auto first = std::make_unique<watchlist::StockSearchScreen>();
    auto second = std::make_unique<watchlist::StockSearchScreen>();
    QPointer<watchlist::NumberPadView> pad = first->numberPadView();
    QPointer<watchlist::LetterKeyboardView> letters = first->abcKeyBoard();
    ASSERT_TRUE(pad && letters);
    // The second screen returns the very objects the first one made rather than building its own.
    EXPECT_EQ(second->numberPadView(), pad);
    EXPECT_EQ(second->abcKeyBoard(), letters);
    EXPECT_EQ(letters->aDelegate(), static_cast<watchlist::LetterKeyboardDelegate *>(second.get())) << "the newest search answers the letter keys";

    // Once the newest screen is gone, the letter keyboard has no delegate at all; it does not fall
    // back to the first screen. QPointer goes null only when a view is deleted.
    second.reset();
    ASSERT_TRUE(pad && letters) << "the first search still holds them";
    EXPECT_EQ(letters->aDelegate(), nullptr);
    first.reset();
    // The keyboards are deleted together with the last screen holding them.
    EXPECT_TRUE(pad.isNull());
    EXPECT_TRUE(letters.isNull());
}

TEST_F(StockSearchTest, EachKeyboardSwitchSendsTwoLookupsOfTheUnchangedText)
{
    watchlist::StockSearchScreen *search = openSearch();
    press("6");
    ASSERT_TRUE(waitForFrame(lookup("6")));
    gateway().clearLog();
    qmtest::tap(_pad->keyWithTag(watchlist::NumberPadView::kLettersTag));
    watchlist::LetterKeyboardView *letters = search->abcKeyBoard();
    EXPECT_EQ(_window->dockedInputView(), letters);
    EXPECT_TRUE(letters->returnButton()->isEnabled());
    // The switch leaves "6" in the field, yet it sends two cancel-and-lookup pairs of it.
    EXPECT_EQ(lookupFrames(), (QStringList{kCancel, lookup("6"), kCancel, lookup("6")}));

    gateway().clearLog();
    const QPointF a = letters->letterKey(110)->frame().center();
    qmtest::Finger(letters).tap(a);
    // A letter from the keyboard changes the field just like a digit does, giving "6a".
    EXPECT_EQ(lookupFrames(), (QStringList{kCancel, lookup("6a")})) << "a letter is an edit of the field";

    gateway().clearLog();
    qmtest::tap(letters->returnButton());
    qmtest::tap(letters->earthButton());
    EXPECT_TRUE(lookupFrames().isEmpty()) << "return and globe do nothing here";
    EXPECT_EQ(_window->dockedInputView(), letters);

    gateway().clearLog();
    // Going back to the pad again sends two lookup pairs of the unchanged "6a".
    qmtest::tap(letters->altButton());
    EXPECT_EQ(_window->dockedInputView(), _pad);
    EXPECT_EQ(lookupFrames(), (QStringList{kCancel, lookup("6a"), kCancel, lookup("6a")}));
}

TEST_F(StockSearchTest, ASlowReplyArrivingLastReplacesTheRows)
{
    watchlist::StockSearchScreen *search = openSearch();
    // "3" finds growth-board stocks; "301" finds nothing.
    ASSERT_FALSE(gateway().search().lookupRows(QStringLiteral("3"), 20).isEmpty());
    ASSERT_TRUE(gateway().search().lookupRows(QStringLiteral("301"), 20).isEmpty());
    // The gateway's reply to "3" is held back by 600, so it comes after the replies to "30" and
    // "301".
    gateway().search().setLookupDelay(QStringLiteral("3"), 600);
    press("3");
    press("0");
    press("1");
    // This waits only until the "301" lookup is sent, not for its reply.
    ASSERT_TRUE(waitForFrame(lookup("301")));
    // The reply to "3" comes last and wins, though the field reads "301".
    EXPECT_TRUE(waitForRows(search, [](const auto &rows) {
        // Twenty rows starting with SZ3 can only come from the "3" reply, because "301" finds
        // nothing. The screen shows replies in the order they arrive, not matched to the text they
        // answer.
        return rows.size() == 20 && rows.first().DaiMa.startsWith(QStringLiteral("SZ3"));
    }));
    EXPECT_EQ(search->searchBar()->text(), QStringLiteral("301"));
}

TEST_F(StockSearchTest, RepliesMissingALevelGiveNoRows)
{
    watchlist::StockSearchScreen *search = openSearch();
    // The four replies each lack a level the rows are read from: an empty outer array, a group
    // with no results, a result whose ShuJu is empty, and no data at all.
    const QJsonObject emptyGroup{{"ShuJu", QJsonArray()}};
    const QJsonObject cases[] = {
        QJsonObject{{"RepDataJianPanBaoShuChu", QJsonArray()}},
        QJsonObject{{"RepDataJianPanBaoShuChu", QJsonArray{QJsonObject{{"JieGuo", QJsonArray()}}}}},
        QJsonObject{{"RepDataJianPanBaoShuChu", QJsonArray{QJsonObject{{"JieGuo", QJsonArray{emptyGroup}}}}}},
        QJsonObject{},
    };
    for (const QJsonObject &data : cases) {
        // Each pass first shows rows for "6", then sets the broken reply for the "60" lookup, so
        // the emptying comes from that reply alone.
        press("6");
        ASSERT_TRUE(waitForRows(search, [](const auto &rows) { return !rows.isEmpty(); }));
        gateway().setNextMarketData(QStringLiteral("/kbspirit"), data);
        press("0");
        EXPECT_TRUE(waitForRows(search, [](const auto &rows) { return rows.isEmpty(); }));
        EXPECT_EQ(search->tableView()->numberOfRowsInSection(0), 0);
        // Clearing the field lets the next pass start again from "6".
        qmtest::tap(_pad->keyWithTag(watchlist::NumberPadView::kClearTag));
    }
}

TEST_F(StockSearchTest, TypedAmpersandHashAndPercentCannotEndTheInput)
{
    watchlist::StockSearchScreen *search = openSearch();
    gateway().clearLog();
    search->searchBar()->searchTextField()->insertText(QStringLiteral("6&qid=9#%中"));
    // &, # and % go out as %26, %23 and %25, while = and the Chinese text pass as typed. The typed
    // text therefore stays inside the input value and cannot end it or add a second qid.
    EXPECT_EQ(lookupFrames(), (QStringList{kCancel, lookup(QStringLiteral("6%26qid=9%23%25中"))}));
}

TEST_F(StockSearchTest, RowsShowNameCodeAndFollowState)
{
    // With SH600000 in the gateway's follow list and a login token set, the screen loads its
    // follow state from the server.
    gateway().favorStocks().setCodes({QStringLiteral("SH600000")});
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    watchlist::StockSearchScreen *search = openSearch();
    // Rows built before the follow map arrives could not show the follow state, so the test waits
    // for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->followedCodeMap() != nullptr; }, qmtest::kWatchListWaitMs));
    for (const char *digit : {"6", "0", "0", "0", "0", "0"})
        press(digit);
    // Six digits narrow the matches to the single row 600000.
    ASSERT_TRUE(waitForRows(search, [](const auto &rows) { return rows.size() == 1; }));
    watchlist::StockSearchCell *cell = cellAt(search, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->codeLabel()->text(), QStringLiteral("600000"));
    EXPECT_FALSE(cell->nameLabel()->text().isEmpty());
    // A followed row shows the added label, and its button shows the delete image rather than the
    // add image.
    EXPECT_FALSE(cell->hasAddedLabel()->isHidden());
    EXPECT_EQ(cell->hasAddedLabel()->text(), QStringLiteral("已加入"));
    EXPECT_EQ(cell->addButton()->image().name(), QStringLiteral("search_del.png"));
    EXPECT_EQ(search->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(), 50);
}

TEST_F(StockSearchTest, AddAndRemoveLoggedInEditTheSharedMapOnlyOnOk)
{
    gateway().favorStocks().setCodes({QStringLiteral("SZ000001")});
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    watchlist::StockSearchScreen *search = openSearch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->followedCodeMap() != nullptr; }, qmtest::kWatchListWaitMs));
    // This is the watch-list store's own map; the next line checks that the screen holds the same
    // object, not a copy.
    const auto map = watchlist::WatchListStore::shared().getFollowedCodeMap();
    ASSERT_EQ(search->followedCodeMap(), map) << "the screen holds the watch list's own map";
    search->searchBar()->searchTextField()->insertText(QStringLiteral("600003"));
    ASSERT_TRUE(waitForRows(search, [](const auto &rows) { return rows.size() == 1; }));
    const QString code = QStringLiteral("SH600003");

    struct Step {
        const char *name;
        int failStatus;
        QString message;
        bool followedAfter;
    };
    // The same button adds or removes, depending on whether the row is followed at that moment. A
    // status of 500 or a reply message other than "ok" leaves the map, the cell and the server
    // list as they were, so each failing step is followed by the step that succeeds.
    const Step steps[] = {
        {"an add that fails changes nothing", 500, QStringLiteral("ok"), false},
        {"an add refused changes nothing", 0, QStringLiteral("busy"), false},
        {"add", 0, QStringLiteral("ok"), true},
        {"a remove that fails changes nothing", 500, QStringLiteral("ok"), true},
        {"a remove refused changes nothing", 0, QStringLiteral("busy"), true},
        {"remove", 0, QStringLiteral("ok"), false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        gateway().favorStocks().setFailStatus(step.failStatus);
        gateway().favorStocks().setReplyMessage(step.message);
        gateway().clearLog();
        watchlist::StockSearchCell *cell = cellAt(search, 0);
        ASSERT_NE(cell, nullptr);
        // The cell is laid out so its button has a frame for the tap to land on.
        cell->layoutIfNeeded();
        qmtest::tap(cell->addButton());
        // Waiting for a logged request confirms that the tap reached the gateway before its
        // outcome is checked.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !gateway().requests().isEmpty(); }, qmtest::kWatchListWaitMs));
        if (step.failStatus == 0 && step.message == QLatin1String("ok")) {
            // Only a successful reply changes the map, so its effect can be waited for directly.
            ASSERT_TRUE(QTest::qWaitFor([&] { return map->contains(code) == step.followedAfter; }, qmtest::kWatchListWaitMs));
        } else {
            // A request sent now is answered after the refusal.
            bool done = false;
            // A refusal leaves nothing to wait for, so a probe is sent on the same shared client.
            // Once its callback fires, the refused reply has already been handled.
            qmtest::ScopedSubscription probe = core::network::HttpClient::shareRequest().getWithMethod(QStringLiteral("users/favorStock"), {}).subscribe(
                [&](const QJsonObject &) { done = true; }, [&](const reactive::Error &) { done = true; });
            EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, qmtest::kWatchListWaitMs));
            // Events still queued are run so the state is settled before it is checked.
            QCoreApplication::processEvents();
            // The callbacks capture done by reference, so the subscription ends before done goes
            // out of scope.
            probe.dispose();
        }
        EXPECT_EQ(map->contains(code), step.followedAfter);
        // The cell is fetched again because the table may have reloaded it since the tap.
        cell = cellAt(search, 0);
        EXPECT_EQ(cell->hasAddedLabel()->isHidden(), !step.followedAfter);
        EXPECT_EQ(cell->addButton()->image().name(),
                  step.followedAfter ? QStringLiteral("search_del.png") : QStringLiteral("search_add.png"));
        EXPECT_EQ(gateway().favorStocks().codes().contains(code), step.followedAfter);
    }
    // Every add and remove edited the store's map in place; the store never swapped in a new one.
    EXPECT_EQ(watchlist::WatchListStore::shared().getFollowedCodeMap(), map);
}

TEST_F(StockSearchTest, AddAndRemoveLoggedOutWriteTheLocalTableAtOnce)
{
    // No login token is set here, so follows go to the local table and no server request is made.
    watchlist::StockSearchScreen *search = openSearch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->followedCodeMap() != nullptr; }, qmtest::kWatchListWaitMs));
    const auto map = search->followedCodeMap();
    search->searchBar()->searchTextField()->insertText(QStringLiteral("600006"));
    ASSERT_TRUE(waitForRows(search, [](const auto &rows) { return rows.size() == 1; }));
    watchlist::StockSearchCell *cell = cellAt(search, 0);
    cell->layoutIfNeeded();
    qmtest::tap(cell->addButton());
    // The check comes right after the tap without waiting, because the table is written as part of
    // the tap itself.
    const auto saved = core::storage::DatabaseStore::shareManager().getPortfolioStocksArray();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().eCode, QStringLiteral("SH600006"));
    EXPECT_EQ(saved.first().iCode, QString());
    EXPECT_EQ(saved.first().name, search->rows().first().MingCheng);
    // The "absent" default tells a missing key apart from an empty value, so this shows that
    // SH600006 was added with an empty value.
    EXPECT_EQ(map->value(QStringLiteral("SH600006"), QStringLiteral("absent")), QString());
    EXPECT_EQ(cellAt(search, 0)->hasAddedLabel()->text(), QStringLiteral("已加入"));
    EXPECT_FALSE(cellAt(search, 0)->hasAddedLabel()->isHidden());

    cell = cellAt(search, 0);
    cell->layoutIfNeeded();
    qmtest::tap(cell->addButton());
    // A second tap on the same row removes the stock from the table, the map and the row's label.
    EXPECT_TRUE(core::storage::DatabaseStore::shareManager().getPortfolioStocksArray().isEmpty());
    EXPECT_FALSE(map->contains(QStringLiteral("SH600006")));
    EXPECT_TRUE(cellAt(search, 0)->hasAddedLabel()->isHidden());
}

TEST_F(StockSearchTest, AFollowTheFullDiskRefusesStaysAsItWasAndSaysSo)
{
    qmtest::FullDiskScope disk;
    watchlist::StockSearchScreen *search = openSearch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->followedCodeMap() != nullptr; }, qmtest::kWatchListWaitMs));
    const auto map = search->followedCodeMap();
    search->searchBar()->searchTextField()->insertText(QStringLiteral("60000"));
    // "60000" must give at least two rows, one to follow while the disk has room and one to try
    // while it is full.
    ASSERT_TRUE(waitForRows(search, [](const auto &rows) { return rows.size() >= 2; }));
    const QString first = search->rows().at(0).DaiMa;
    const QString second = search->rows().at(1).DaiMa;
    const auto tap = [&](int row) {
        watchlist::StockSearchCell *cell = cellAt(search, row);
        cell->layoutIfNeeded();
        qmtest::tap(cell->addButton());
    };
    const auto storedCodes = [] {
        QStringList codes;
        for (const auto &stock : core::storage::DatabaseStore::shareManager().getPortfolioStocksArray())
            codes.append(stock.eCode);
        return codes;
    };
    const QString failed = QString::fromUtf8(core::storage::DatabaseStore::kWriteFailedText);
    // Row 0 is followed while the disk has room; that stored state is what the later checks
    // protect.
    tap(0);
    ASSERT_EQ(storedCodes(), QStringList{first}) << "confirmed while the disk had room";

    disk.setFull(true);
    // With the disk full, a follow leaves the row, the map and the stored codes unchanged, and
    // shows the write-failed toast.
    tap(1);
    EXPECT_TRUE(cellAt(search, 1)->hasAddedLabel()->isHidden()) << "a refused follow is not shown as made";
    EXPECT_EQ(cellAt(search, 1)->addButton()->image().name(), QStringLiteral("search_add.png"));
    EXPECT_FALSE(map->contains(second));
    EXPECT_EQ(ui::Toast::visibleTexts(), QStringList{failed});
    qmtest::saveScreenshot(search->view()->window(), QStringLiteral("stock_search_full_disk"));
    // Old toasts are deleted so the next check sees only the toast from the unfollow.
    qDeleteAll(search->view()->window()->findChildren<ui::Toast *>());
    // Tapping followed row 0 tries an unfollow, which is refused in the same way.
    tap(0);
    EXPECT_FALSE(cellAt(search, 0)->hasAddedLabel()->isHidden()) << "a refused unfollow leaves the row followed";
    EXPECT_TRUE(map->contains(first));
    EXPECT_EQ(ui::Toast::visibleTexts(), QStringList{failed});
    EXPECT_GT(disk.refusedWrites(), 0);

    disk.setFull(false);
    EXPECT_EQ(storedCodes(), QStringList{first}) << "nothing confirmed earlier was lost";
    tap(1);
    EXPECT_FALSE(cellAt(search, 1)->hasAddedLabel()->isHidden()) << "the row can be tapped again";
    QStringList both = storedCodes();
    QStringList expected{first, second};
    // Both rows can be saved within the same second and come back in either order, so both lists
    // are sorted before they are compared.
    both.sort();
    expected.sort();
    EXPECT_EQ(both, expected) << "both kept (saved in the same second, in either order)";
}

TEST(StockSearchCodeTest, DisplayCodeAndScreenKind)
{
    struct Case {
        const char *code;
        const char *shown;
        bool stock;
    };
    // The kind depends on both prefix and digits: 000001 is a stock under SZ but an index under
    // SH. SZ399006 and SH688001 also open as indexes. HK00700 keeps its prefix and is not a stock.
    const Case cases[] = {
        {"SH600000", "600000", true},  {"SZ300750", "300750", true},  {"SZ000001", "000001", true},
        {"SH000001", "000001", false}, {"SZ399006", "399006", false}, {"SH688001", "688001", false},
        {"SZ200011", "200011", true},  {"SH900901", "900901", true},  {"HK00700", "HK00700", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(watchlist::StockSearchCell::displayCode(QLatin1String(c.code)), QLatin1String(c.shown));
        EXPECT_EQ(watchlist::StockSearchScreen::isStockCode(QLatin1String(c.code)), c.stock);
    }
}

TEST_F(StockSearchTest, TappedRowsOpenTheStockOrTheIndexScreen)
{
    watchlist::StockSearchScreen *search = openSearch();
    struct Case {
        const char *typed;
        const char *code;
        const char *kind;
    };
    const Case cases[] = {{"600000", "SH600000", "stock"}, {"300750", "SZ300750", "stock"},
                          {"000001", "SH000001", "index"}, {"399006", "SZ399006", "index"},
                          {"688001", "SH688001", "index"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // The field is emptied first so each case's lookup is for its own typed text alone.
        search->searchBar()->setText(QString());
        search->searchBar()->searchTextField()->insertText(QLatin1String(c.typed));
        const QString code = QLatin1String(c.code);
        // A lookup may return many rows, so the test waits for the one with the exact code and
        // taps it by its position.
        ASSERT_TRUE(waitForRows(search, [&](const auto &rows) {
            return std::any_of(rows.begin(), rows.end(), [&](const core::models::CodeMatchRecord &r) { return r.DaiMa == code; });
        }));
        const QList<core::models::CodeMatchRecord> rows = search->rows();
        const auto at = std::find_if(rows.begin(), rows.end(), [&](const core::models::CodeMatchRecord &r) { return r.DaiMa == code; });
        const int row = int(at - rows.begin());
        // _opened is cleared so only this tap's screen is counted.
        _opened.clear();
        ASSERT_TRUE(qmtest::tapRow(search->tableView(), ui::IndexPath::forRow(row, 0)));
        ASSERT_EQ(_opened.size(), 1);
        EXPECT_EQ(_opened.first(), QStringLiteral("%1 %2 %3").arg(QLatin1String(c.kind), at->MingCheng, code));
        // The pushed screen is popped without animation, which leaves the search on top for the
        // next case.
        ASSERT_TRUE(QTest::qWaitFor([&] { return search->navigationController()->topViewController() != search; }, 3000));
        search->navigationController()->popViewControllerAnimated(false);
    }
}

} // namespace

namespace {

TEST_F(StockSearchTest, EachKeyboardShowsItsKeysUnderTheMatchingRows)
{
    watchlist::StockSearchScreen *search = openSearch();
    press("6");
    press("0");
    ASSERT_TRUE(waitForRows(search, [](const auto &rows) { return !rows.isEmpty(); }));
    // Layout runs before positions are read so that mapTo gives the on-screen places.
    _window->layoutIfNeeded();
    QWidget *window = _window.get();
    // Each rectangle is in window coordinates, so a row and the pad can be compared directly.
    const auto rectOf = [window](QWidget *w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };

    // The number pad: every digit shown, the matching codes above it.
    EXPECT_EQ(_window->dockedInputView(), _pad);
    const QStringList padKeys = qmtest::shownTexts(window, rectOf(_pad));
    for (const QChar digit : QStringLiteral("0123456789"))
        EXPECT_TRUE(padKeys.contains(QString(digit))) << QString(digit).toStdString();
    watchlist::StockSearchCell *first = cellAt(search, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->codeLabel()->text().startsWith(QStringLiteral("60"))) << first->codeLabel()->text().toStdString();
    // The first match must end above the pad's top edge, so the pad never hides it.
    EXPECT_LE(rectOf(first).bottom(), rectOf(_pad).top()) << "the first row is not under the pad";
    EXPECT_TRUE(qmtest::shownTexts(window).contains(first->codeLabel()->text()));
    qmtest::saveScreenshot(window, QStringLiteral("stock_search_number_pad"));

    // The letters: every letter shown, and the pressed key's pop-up over it.
    qmtest::tap(_pad->keyWithTag(watchlist::NumberPadView::kLettersTag));
    watchlist::LetterKeyboardView *letters = search->abcKeyBoard();
    ASSERT_EQ(_window->dockedInputView(), letters);
    ui::Button *q = letters->letterKey(watchlist::LetterKeyboardView::kFirstLetterTag);
    qmtest::Finger finger(letters);
    // The key is pressed without a release so that its pop-up stays up for the checks.
    finger.press(q->frame().center());
    _window->layoutIfNeeded();
    const QStringList letterKeys = qmtest::shownTexts(window, rectOf(letters));
    for (const QChar letter : QStringLiteral("qwertyuiopasdfghjklzxcvbnm"))
        EXPECT_TRUE(letterKeys.contains(QString(letter))) << QString(letter).toStdString();
    ui::ImageView *popup = letters->popupOf(q);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->image().name(), QStringLiteral("common_stock_customKeyboard_us_q_down"));
    qmtest::saveScreenshot(window, QStringLiteral("stock_search_letters_popup"));
    finger.release(QPointF(-10, -10)); // off the keys: types nothing
    // Switching back to the pad leaves the screen as it was opened.
    qmtest::tap(letters->altButton());
}

// The matches moved by the user, by a drag or by the wheel over them, take the pad away;
// the list set by code (a reload of the matches) leaves it up.
TEST_F(StockSearchTest, TheUsersMoveOfTheMatchesTakesThePadAwayAReloadDoesNot)
{
    enum class Move { Wheel, Drag, Reload };
    // Each move gets its own freshly opened search, so the pad is docked at the start of every
    // pass.
    for (const Move move : {Move::Wheel, Move::Drag, Move::Reload}) {
        SCOPED_TRACE(int(move));
        watchlist::StockSearchScreen *search = openSearch();
        for (const char *digit : {"6", "0", "0"})
            press(QString::fromLatin1(digit));
        // Ten or more matches from "600" make the list taller than its view, so it has room to
        // scroll.
        ASSERT_TRUE(waitForRows(search, [](const auto &rows) { return rows.size() >= 10; }));
        ui::TableView *table = search->tableView();
        ASSERT_GT(table->maximumContentOffset().y(), 0) << "matches enough to move";
        ASSERT_EQ(_window->dockedInputView(), _pad);
        const QPointF overRows(table->width() / 2, 60); // above the pad
        switch (move) {
        case Move::Wheel:
            qmtest::wheelAt(table, overRows, -2);
            break;
        case Move::Drag:
            // The finger starts 60 below the point and ends on it, pushing the list up.
            qmtest::Finger(table).drag(overRows + QPointF(0, 60), overRows);
            break;
        case Move::Reload:
            // The offset and the reload both come from code, not from the user.
            table->setContentOffset(QPointF(0, 80));
            table->reloadData();
            (void)table->contentOffset(); // the reload applied
            break;
        }
        if (move == Move::Reload) {
            EXPECT_EQ(_window->dockedInputView(), _pad);
            EXPECT_TRUE(search->searchBar()->searchTextField()->isFirstResponder());
        } else {
            EXPECT_GT(table->contentOffset().y(), 0) << "the list moved";
            EXPECT_EQ(_window->dockedInputView(), nullptr) << "the pad went with the move";
            EXPECT_FALSE(search->searchBar()->searchTextField()->isFirstResponder());
        }
        // The window is dropped so the next pass opens its search in a new one.
        _window.reset();
    }
}

} // namespace
