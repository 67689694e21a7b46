// The research search against the gateway: the delayed search, the two segments, the
// stock filter and its refusals, the history of opened records and the chip panels.
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/RequestQueue.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Research/AnalystScreen.h"
#include "Classes/Research/ResearchSearchScreen.h"
#include "Classes/Research/StockJudgmentScreen.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Toast.h"
#include "Platform/UI/ValueTableViewCell.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/AppTest.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Waits.h"
#include "tools/gateway/SearchRoutes.h"

#include <QJsonArray>
#include <QTest>
#include <QJsonDocument>
#include <QTimer>
#include <QUrl>

namespace {

using qmtest::kWaitMs;

// Builds an analyst record with only an id and a name. The history test shows that two analysts
// with the same id count as one record there, whatever their names.
research::AnalystRecord analyst(const QString &id, const QString &name)
{
    research::AnalystRecord model;
    model._id = id;
    model.name = name;
    return model;
}

// Builds a stock match with only a code and a name. In the history a stock never counts as a
// repeat of an analyst, even when its code equals the analyst's id.
core::models::CodeMatchRecord stock(const QString &code, const QString &name)
{
    core::models::CodeMatchRecord model;
    model.DaiMa = code;
    model.MingCheng = name;
    return model;
}

class AnalystSearchTest : public qmtest::AppTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first so the app and gateway exist before resources, defaults and
        // the token are touched.
        AppTest::SetUp();
        qmres::init();
        // Each test starts with empty defaults, so the history saved by an earlier test cannot
        // leak into this one.
        foundation::UserDefaults::resetStandard();
        // Stores a token issued by the test gateway, so the app's requests carry one it
        // recognises; the lookup test checks that the token sent is one of these.
        core::storage::SettingsStore::setValue(gateway().issueAccessToken(), core::storage::SettingsStore::kGatewayAccessTokenKey);
    }
    void TearDown() override
    {
        // The window and the screens in it are released before the defaults are reset and the base
        // tear-down runs.
        _window.reset();
        foundation::UserDefaults::resetStandard();
        AppTest::TearDown();
    }

    research::ResearchSearchScreen *openSearch()
    {
        _window = std::make_unique<ui::Window>();
        // A plain root screen sits under the search, so the search can later be popped and the
        // stack still has a top screen.
        _nav = new ui::NavigationController(new ui::ViewController());
        _window->setRootViewController(_nav);
        _window->makeKeyAndVisible();
        auto *search = new research::ResearchSearchScreen();
        // Pushed without animation, so no animation has to finish before the search is the top
        // screen.
        _nav->pushViewController(search, false);
        // The wait ends once the view has loaded, so callers can reach its fields and panels right
        // away.
        EXPECT_TRUE(QTest::qWaitFor([&] { return search->isViewLoaded(); }, kWaitMs));
        return search;
    }

    // Types `text` as edits, then runs the pending search as if its second had passed.
    void typeAndWait(research::ResearchSearchScreen *search, const QString &text)
    {
        // Clearing first means each call searches exactly `text`, not text appended to the
        // previous search.
        search->searchText()->setText(QString());
        for (const QChar c : text)
            search->searchText()->insertText(QString(c));
        // After the edits the delayed search must be pending. If it is not, firing the timer below
        // would test nothing.
        ASSERT_TRUE(search->searchTimer()->isActive());
        // Restarting with a zero interval fires the pending search on the next pass of the event
        // loop instead of after the full delay.
        search->searchTimer()->start(0);
    }

    QStringList analystRequests()
    {
        QStringList list;
        for (const auto &request : gateway().requests()) {
            // Keeps the analyst routes and the stock lookup route. The result covers both
            // segments' searches, and hot-search or quote traffic does not disturb the counts.
            if (request.path.startsWith(QStringLiteral("/analyst/analysts")) || request.path == QStringLiteral("/kbspirit"))
                list.append(request.path + QLatin1Char('?') + request.query.toString(QUrl::FullyEncoded));
        }
        return list;
    }

    QStringList rowTitles(research::ResearchSearchScreen *search)
    {
        QStringList titles;
        ui::TableView *table = search->tableView();
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
            // Each row is scrolled into view so that a cell exists for it. A row whose cell cannot
            // be had, or is of another class, gives an empty string.
            table->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableView::ScrollPosition::None, false);
            auto *cell = qobject_cast<ui::ValueTableViewCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
            // Titles read "text|detail". An analyst row has an empty detail ("罗峰|"), and a stock
            // row has its code after the bar.
            titles.append(cell ? cell->textLabel()->text() + QLatin1Char('|') + cell->detailTextLabel()->text() : QString());
        }
        return titles;
    }

    // Opens the search on `segment` once the hot searches are in, so that their reply is
    // not among those a test waits for.
    research::ResearchSearchScreen *openSearchOn(int segment)
    {
        research::ResearchSearchScreen *search = openSearch();
        // The hot-search reply rebuilds and shows the panels whenever it lands, so waiting for its
        // chips keeps that reply out of what a test later counts or waits on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return search->nullView() && !search->nullView()->chips().isEmpty(); },
                                    kWaitMs));
        search->selectSegmented()->tapSegment(segment);
        // With the log cleared after the segment tap, analystRequests() holds only what the test
        // itself causes.
        gateway().clearLog();
        return search;
    }

    // No request of the app's is waiting or running: every reply has come and been handled,
    // or was given up.
    static bool requestsSettled()
    {
        // Reads the shared client's queue. This is the same queue every request of the app goes
        // through, the hot searches included.
        const core::network::RequestQueue &queue = core::network::HttpClient::shareRequest().requestQueue();
        return queue.inFlightCount() == 0 && queue.waitingCount() == 0;
    }

    // Owns the test's window. openSearch replaces it, and each reset tears down the screens it
    // holds.
    std::unique_ptr<ui::Window> _window;
    ui::NavigationController *_nav = nullptr;
};

// The reply to the first of two searches is held back until after the second's; the list
// shows the second text's results, whichever reply comes last.
TEST_F(AnalystSearchTest, ASlowReplyToAnOlderSearchNeverReplacesTheNewerResults)
{
    struct Case {
        const char *name;
        int segment;
        QString first;
        QString second;
        QString inEveryRow; // what each row of the second text's results holds
    };
    // Each case has two texts whose results differ: analyst names starting with different
    // characters, or stock codes starting with 600 and 300.
    const Case cases[] = {
        {"analysts", 0, QStringLiteral("王"), QStringLiteral("罗"), QStringLiteral("罗峰|")},
        {"stocks", 1, QStringLiteral("600"), QStringLiteral("300"), QStringLiteral("300")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        research::ResearchSearchScreen *search = openSearchOn(c.segment);
        // Only replies for the first text are held back, 1500 ms, so the second search's reply
        // arrives before the first one's.
        gateway().search().setLookupDelay(c.first, 1500);
        typeAndWait(search, c.first);
        // The first request must be out before the second text is typed, or there would be no
        // older reply in flight.
        ASSERT_TRUE(QTest::qWaitFor([&] { return analystRequests().size() == 1; }, kWaitMs));
        typeAndWait(search, c.second);
        // Waits until both requests have gone and the queue is empty, so the late reply for the
        // first text has come and been handled before the rows are read.
        ASSERT_TRUE(QTest::qWaitFor([&] { return analystRequests().size() == 2 && requestsSettled(); }, kWaitMs));
        const QStringList rows = rowTitles(search);
        EXPECT_FALSE(rows.isEmpty());
        // If any row came from the first reply, it would lack the second text's marker. An empty
        // list fails the check above, so an empty list cannot pass as a success.
        for (const QString &row : rows)
            EXPECT_TRUE(row.contains(c.inEveryRow)) << row.toStdString();
        // The delay is set back to 0 so the next case, and later tests, get prompt replies for
        // this text.
        gateway().search().setLookupDelay(c.first, 0);
    }
}

TEST_F(AnalystSearchTest, AReplyForATextNoLongerInTheFieldIsDropped)
{
    research::ResearchSearchScreen *search = openSearchOn(0);
    // A 500 ms delay leaves time to change the field while the reply is still out.
    gateway().search().setLookupDelay(QStringLiteral("王"), 500);
    typeAndWait(search, QStringLiteral("王"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return analystRequests().size() == 1; }, kWaitMs));
    // The user types on; the next search has not started yet when the reply comes.
    search->searchText()->insertText(QStringLiteral("海"));
    search->searchTimer()->stop();
    // The held-back reply for "王" comes and is handled. Because the field no longer holds that
    // text, the table stays at zero rows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsSettled(); }, kWaitMs));
    EXPECT_EQ(search->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(AnalystSearchTest, TwoEditsWithinTheDelaySearchOnceForTheWholeText)
{
    research::ResearchSearchScreen *search = openSearch();
    EXPECT_EQ(search->selectSegmented()->selectedSegmentIndex(), 0);
    EXPECT_EQ(search->searchText()->placeholder(), QStringLiteral("请输入研究员名称"));
    // The "words" reply rebuilds the panels, shown, whenever it comes: let it come first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->nullView() && !search->nullView()->chips().isEmpty(); }, kWaitMs));
    gateway().clearLog();
    // The first edit starts a one-second wait. No request may go out until it ends.
    search->searchText()->insertText(QStringLiteral("王"));
    EXPECT_TRUE(search->searchTimer()->isActive());
    EXPECT_EQ(search->searchTimer()->interval(), 1000);
    // The second edit comes within that second, so it replaces the pending search instead of
    // adding one.
    search->searchText()->insertText(QStringLiteral("岚"));
    EXPECT_TRUE(search->searchTimer()->isActive()) << "the second edit restarts the wait";
    search->searchTimer()->start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->tableView()->numberOfRowsInSection(0) > 0; }, kWaitMs));
    const QStringList sent = analystRequests();
    // Exactly one request means the two edits gave one search, and its keyword is the whole text
    // "王岚".
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(QUrl::fromPercentEncoding(sent.first().toUtf8()), QStringLiteral("/analyst/analysts?keyword=王岚"));
    EXPECT_EQ(rowTitles(search), QStringList{QStringLiteral("王岚舟|")});
    // Both the hot panel and the history panel hide once results are shown.
    EXPECT_TRUE(search->nullView()->isHidden());
    EXPECT_TRUE(search->nullView2()->isHidden());
}

TEST_F(AnalystSearchTest, ReturnSearchesAtOnceAndAKeywordIsOneQueryValue)
{
    research::ResearchSearchScreen *search = openSearch();
    // The field is made first responder first, so the test can check that pressing Return gives
    // the keyboard up.
    search->searchText()->becomeFirstResponder();
    gateway().clearLog();
    // The text holds "&", "=" and "#", so it can only arrive whole if the keyword is encoded as a
    // single query value.
    search->searchText()->insertText(QStringLiteral("a&page=2#x"));
    search->searchText()->pressReturn();
    // Return searches at once and cancels the pending delayed search, so the text is not searched
    // a second time.
    EXPECT_FALSE(search->searchTimer()->isActive());
    EXPECT_FALSE(search->searchText()->isFirstResponder());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !analystRequests().isEmpty(); }, kWaitMs));
    const auto request = gateway().requests().constLast();
    EXPECT_EQ(request.path, QStringLiteral("/analyst/analysts"));
    EXPECT_EQ(request.queryValue(QStringLiteral("keyword")), QStringLiteral("a&page=2#x"));
    // If the text had been pasted into the URL raw, "page=2" would have become its own parameter
    // and "#x" a fragment.
    EXPECT_FALSE(request.hasQueryValue(QStringLiteral("page")));
}

TEST_F(AnalystSearchTest, ChineseInAStockSearchIsRefusedAtTheBlockEdges)
{
    research::ResearchSearchScreen *search = openSearch();
    search->selectSegmented()->tapSegment(1);
    EXPECT_EQ(search->searchText()->placeholder(), QStringLiteral("请输入股票代码"));
    struct Case {
        const char *name;
        char32_t code;
        bool refused;
    };
    // The refused range is 0x4E00 to 0x9FFF, the CJK Unified Ideographs block. The cases check a
    // code point on each side of each edge.
    const Case cases[] = {{"U+4DFF", 0x4DFF, false}, {"U+4E00", 0x4E00, true}, {"U+9FFF", 0x9FFF, true},
                          {"U+A000", 0xA000, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gateway().clearLog();
        // A valid stock prefix followed by one character, so only that character decides whether
        // the lookup is refused.
        const QString text = QStringLiteral("60") + QString::fromUcs4(&c.code, 1);
        typeAndWait(search, text);
        if (c.refused) {
            // A refused text shows the toast and sends nothing.
            ASSERT_TRUE(QTest::qWaitFor([&] { return ui::Toast::visibleTexts().contains(
                                                          QStringLiteral("您输入包含中文！请输入股票代码！")); }, kWaitMs));
            // Nothing is sent for a refused text, so the lookup route stays absent from the log
            // after the clear.
            EXPECT_TRUE(analystRequests().isEmpty());
        } else {
            // A character outside the block goes through as an ordinary lookup.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !analystRequests().isEmpty(); }, kWaitMs));
        }
    }
}

TEST_F(AnalystSearchTest, StockSearchKeepsOnlyMainBoardAndGrowthStocks)
{
    research::ResearchSearchScreen *search = openSearch();
    search->selectSegmented()->tapSegment(1);
    // Eight matches. The expected rows keep those with codes SH600, SZ000 and SZ300, and drop
    // SH688, SH000, SZ399, SH900 and SZ200.
    const QJsonArray rows{
        QJsonObject{{"DaiMa", "SH600000"}, {"MingCheng", "甲"}}, QJsonObject{{"DaiMa", "SH688001"}, {"MingCheng", "乙"}},
        QJsonObject{{"DaiMa", "SZ000001"}, {"MingCheng", "丙"}}, QJsonObject{{"DaiMa", "SH000001"}, {"MingCheng", "丁"}},
        QJsonObject{{"DaiMa", "SZ399001"}, {"MingCheng", "戊"}}, QJsonObject{{"DaiMa", "SZ300750"}, {"MingCheng", "己"}},
        QJsonObject{{"DaiMa", "SH900901"}, {"MingCheng", "庚"}}, QJsonObject{{"DaiMa", "SZ200011"}, {"MingCheng", "辛"}},
    };
    // The rows sit in Data.RepDataJianPanBaoShuChu[0].JieGuo[0].ShuJu. This is the nesting the
    // screen has to walk to find them.
    gateway().setNextReply(QStringLiteral("/kbspirit"), 200, "application/json",
                           QJsonDocument(QJsonObject{{"Qid", ""}, {"Err", 0}, {"Data", QJsonObject{{"RepDataJianPanBaoShuChu",
                               QJsonArray{QJsonObject{{"JieGuo", QJsonArray{QJsonObject{{"ShuJu", rows}}}}}}}}}})
                               .toJson());
    typeAndWait(search, QStringLiteral("6"));
    // Three of the eight rows remain, and they keep the order in which the reply listed them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->tableView()->numberOfRowsInSection(0) == 3; }, kWaitMs));
    // Stock rows show the name as the title and the full code, market prefix included, as the
    // detail.
    EXPECT_EQ(rowTitles(search), (QStringList{"甲|SH600000", "丙|SZ000001", "己|SZ300750"}));
    const auto request = gateway().requests().constLast();
    EXPECT_EQ(request.queryValue(QStringLiteral("output")), QStringLiteral("json"));
    EXPECT_EQ(request.queryValue(QStringLiteral("input")), QStringLiteral("6"));

    // A reply without a result group empties the list; a failed lookup keeps it.
    gateway().setNextReply(QStringLiteral("/kbspirit"), 200, "application/json",
                           R"({"Qid":"","Err":0,"Data":{"RepDataJianPanBaoShuChu":[]}})");
    typeAndWait(search, QStringLiteral("60"));
    // An empty RepDataJianPanBaoShuChu is a successful reply with no matches. The earlier rows are
    // replaced by nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->tableView()->numberOfRowsInSection(0) == 0; }, kWaitMs));
    typeAndWait(search, QStringLiteral("600"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->tableView()->numberOfRowsInSection(0) > 0; }, kWaitMs));
    const int shown = search->tableView()->numberOfRowsInSection(0);
    // A 500 reply is a failed lookup. It shows "加载失败" and must leave the "600" results in place.
    gateway().setNextReply(QStringLiteral("/kbspirit"), 500, "application/json", "{}");
    typeAndWait(search, QStringLiteral("6000"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui::Toast::visibleTexts().contains(QStringLiteral("加载失败")); }, kWaitMs));
    // The row count saved before the failure must be unchanged after it.
    EXPECT_EQ(search->tableView()->numberOfRowsInSection(0), shown);
}

TEST_F(AnalystSearchTest, TheHttpLookupInputIsOneQueryValue)
{
    research::ResearchSearchScreen *search = openSearch();
    search->selectSegmented()->tapSegment(1);
    gateway().clearLog();
    // The handler below is a lambda with no captures, as QtMessageHandler requires a plain
    // function pointer. The list has to be static so the handler can reach it, and clear() empties
    // it from any earlier run.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
        logged.append(m);
    });
    typeAndWait(search, QStringLiteral("6&token=x#y"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !analystRequests().isEmpty(); }, kWaitMs));
    // The previous handler is put back once the lookup has gone out, before any check can fail and
    // log.
    qInstallMessageHandler(previous);
    const QString token = core::storage::SettingsStore::getGatewayAccessToken();
    ASSERT_FALSE(token.isEmpty());
    // Only log lines that mention the lookup route are checked. Other traffic may log freely.
    const QString lookupLine = logged.filter(QStringLiteral("kbspirit")).join(QLatin1Char('\n'));
    // The logged URL carries "<token>" in place of the token, while the request itself (checked
    // below) carries the real one.
    EXPECT_TRUE(lookupLine.contains(QStringLiteral("token=<token>"))) << lookupLine.toStdString();
    EXPECT_FALSE(lookupLine.contains(token)) << "the access token is never logged";
    const auto request = gateway().requests().constLast();
    EXPECT_EQ(request.queryValue(QStringLiteral("input")), QStringLiteral("6&token=x#y"));
    // The input "6&token=x#y" must not add a second token item. Exactly one token value reaches
    // the gateway.
    EXPECT_EQ(request.query.allQueryItemValues(QStringLiteral("token")).size(), 1);
    // The single token sent is one the gateway issued, so the text typed in could not replace it.
    EXPECT_TRUE(gateway().isAccessToken(request.queryValue(QStringLiteral("token"))));
}

TEST_F(AnalystSearchTest, RowsKeepTheirKindAfterASegmentChangeAndOpenTheirPage)
{
    // The hot searches first: their reply shows the panels again, over the rows.
    research::ResearchSearchScreen *search = openSearchOn(0);
    typeAndWait(search, QStringLiteral("罗"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->tableView()->numberOfRowsInSection(0) == 1; }, kWaitMs));
    gateway().clearLog();
    // The segment change makes the field ready for stock codes but keeps the analyst rows already
    // shown.
    search->selectSegmented()->tapSegment(1);
    EXPECT_TRUE(analystRequests().isEmpty()) << "a segment change does not search";
    // A tapped row opens its own kind of page, an analyst page here, even though the stock segment
    // is now selected.
    ASSERT_TRUE(qmtest::tapRow(search->tableView(), ui::IndexPath::forRow(0, 0)));
    auto *detail = qobject_cast<research::AnalystScreen *>(_nav->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->analystModel().name, QStringLiteral("罗峰"));
    // Opening a row also saves its record in the history, newest first. This history was empty at
    // start.
    const QVariantList history = research::ResearchSearchScreen::readHistory();
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.first().value<research::AnalystRecord>()._id, QStringLiteral("a002"));
}

TEST_F(AnalystSearchTest, HistoryRepeatsKeepTheirPlaceAndTheEleventhDropsTheOldest)
{
    // Starts from an empty stored history, so the counts below are exact.
    foundation::UserDefaults::standard().removeObject(QString::fromLatin1(research::SearchChipsView::kHistoryKey));
    // Ten analysts with ids "0" to "9", each saved to the front of the history, leave "9" first
    // and "0" last.
    for (int i = 0; i < 10; ++i)
        research::ResearchSearchScreen::saveArray(QVariant::fromValue(analyst(QString::number(i), QStringLiteral("A%1").arg(i))));
    // A repeat of id "3" under a different name. It does not grow the list, move the entry or
    // replace the stored record.
    research::ResearchSearchScreen::saveArray(QVariant::fromValue(analyst(QStringLiteral("3"), QStringLiteral("again"))));
    QVariantList history = research::ResearchSearchScreen::readHistory();
    ASSERT_EQ(history.size(), 10);
    // The history is still ordered 9, 8, 7, … 0. Id "3" therefore sits at index 6.
    EXPECT_EQ(history.first().value<research::AnalystRecord>()._id, QStringLiteral("9"));
    EXPECT_EQ(history.at(6).value<research::AnalystRecord>().name, QStringLiteral("A3")) << "a repeat keeps its place";

    // A stock with the code of an analyst id is another record.
    research::ResearchSearchScreen::saveArray(QVariant::fromValue(stock(QStringLiteral("0"), QStringLiteral("S"))));
    history = research::ResearchSearchScreen::readHistory();
    ASSERT_EQ(history.size(), 10);
    EXPECT_EQ(history.first().value<core::models::CodeMatchRecord>().MingCheng, QStringLiteral("S"));
    // With "0" gone, analyst "1" is now the oldest entry.
    EXPECT_EQ(history.last().value<research::AnalystRecord>()._id, QStringLiteral("1")) << "the oldest went";

    // Garbage in the store reads as no history.
    foundation::UserDefaults::standard().setValue(QString::fromLatin1(research::SearchChipsView::kHistoryKey), QStringLiteral("{nope"));
    EXPECT_TRUE(research::ResearchSearchScreen::readHistory().isEmpty());
}

TEST_F(AnalystSearchTest, HotChipsAreStoredSoTheyAreFoundAgainAndSurviveARestart)
{
    research::ResearchSearchScreen *search = openSearch();
    // The gateway's hot words give six chips. The panel shows once they arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->nullView() && search->nullView()->chips().size() == 6; }, kWaitMs));
    EXPECT_FALSE(search->nullView()->isHidden());
    EXPECT_EQ(search->nullView()->titleText(), QStringLiteral("热门搜索:"));
    EXPECT_EQ(search->nullView2()->titleText(), QStringLiteral("历史搜索:"));
    const QJsonArray words = gateway().search().words();
    // Chip 0 is an analyst, chip 1 a stock.
    qmtest::tap(search->nullView()->chips().at(0));
    auto *detail = qobject_cast<research::AnalystScreen *>(_nav->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->analystModel()._id, words.at(0)["rid"].toString());
    // Popping without animation puts the search back on top at once, so the next chip can be
    // tapped right away.
    _nav->popViewControllerAnimated(false);
    qmtest::tap(search->nullView()->chips().at(1));
    auto *judgment = qobject_cast<research::StockJudgmentScreen *>(_nav->topViewController());
    ASSERT_NE(judgment, nullptr);
    EXPECT_EQ(judgment->code(), words.at(1)["rid"].toString());
    _nav->popViewControllerAnimated(false);

    // The analyst found by a search with that _id is the same record.
    typeAndWait(search, words.at(0)["word"].toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->tableView()->numberOfRowsInSection(0) == 1; }, kWaitMs));
    ASSERT_TRUE(qmtest::tapRow(search->tableView(), ui::IndexPath::forRow(0, 0)));
    // Both chip taps saved records. The analyst opened again from the search row has the same _id
    // as the first entry and counts as a repeat, so the history stays at two.
    ASSERT_EQ(research::ResearchSearchScreen::readHistory().size(), 2);

    // After a restart the history panel shows both, newest first: the stock by its word.
    _window.reset();
    foundation::UserDefaults::resetStandard();
    research::ResearchSearchScreen *again = openSearch();
    QStringList chips;
    for (ui::Button *chip : again->nullView2()->chips())
        chips.append(chip->title());
    // The stock comes first because a repeat keeps its place: opening the analyst again from the
    // search did not move it ahead of the stock.
    EXPECT_EQ(chips, (QStringList{words.at(1)["word"].toString(), words.at(0)["word"].toString()}));

    // The clear button empties the store and the panel.
    qmtest::tap(again->nullView2()->deleteButton());
    EXPECT_TRUE(research::ResearchSearchScreen::readHistory().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return again->nullView2()->chips().isEmpty(); }, kWaitMs));
}

TEST(SearchNullViewTest, ChipsFlowWithTenPointGapsAndWrapAtTheWidth)
{
    // The chip panel measures text with the app's fonts, so resources must be loaded even without
    // a window.
    qmres::init();
    // At 14 pt a two-character chip is 38 wide (28 + 10): nine fit in 375, the tenth wraps.
    QStringList texts;
    for (int i = 0; i < 12; ++i)
        texts.append(QStringLiteral("热门"));
    // Twelve equal chips in a panel 375 wide. The height is ample, so the layout can wrap freely.
    research::SearchChipsView panel(QRectF(0, 84, 375, 200), texts, QStringLiteral("热门搜索:"));
    const QList<ui::Button *> chips = panel.chips();
    ASSERT_EQ(chips.size(), 12);
    // The first chip sits 10 in from the left and 35 down, below the panel's title.
    EXPECT_EQ(chips.first()->frame().topLeft(), QPointF(10, 35));
    int wrapped = -1;
    for (int i = 1; i < chips.size(); ++i) {
        const QRectF prev = chips.at(i - 1)->frame();
        const QRectF cur = chips.at(i)->frame();
        EXPECT_EQ(cur.height(), 25);
        // On the same line each chip starts 10 after the previous chip's right edge.
        if (cur.y() == prev.y()) {
            EXPECT_DOUBLE_EQ(cur.x() - prev.right(), 10) << i;
        } else {
            // A wrapped chip starts back at 10, one line of 35 lower. It wraps only when it would
            // not have fitted, with its gap, on the line before.
            EXPECT_EQ(cur.x(), 10);
            EXPECT_EQ(cur.y(), prev.y() + 35);
            EXPECT_GT(prev.right() + 10 + cur.width(), 375);
            if (wrapped < 0)
                wrapped = i;
        }
        // No chip runs past the panel's width.
        EXPECT_LE(cur.right(), 375);
    }
    // At least one chip wrapped, so the wrapping branch above was exercised.
    EXPECT_GT(wrapped, 0);
    EXPECT_EQ(panel.numberLine(), 1);
    EXPECT_EQ(panel.deleteButton(), nullptr) << "only the history panel has the clear button";
}

} // namespace

namespace {

TEST_F(AnalystSearchTest, ScreenshotsWithPanelsAndWithResults)
{
    // Seeding one analyst and one stock gives the history panel chips of both kinds in the first
    // picture.
    research::ResearchSearchScreen::saveArray(QVariant::fromValue(analyst(QStringLiteral("a003"), QStringLiteral("王海峰"))));
    research::ResearchSearchScreen::saveArray(QVariant::fromValue(stock(QStringLiteral("SH600000"), QStringLiteral("浦江银行"))));
    research::ResearchSearchScreen *search = openSearch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->nullView() && !search->nullView()->chips().isEmpty(); }, kWaitMs));
    // Lays the window out before each capture, so the picture shows the finished layout.
    _window->layoutIfNeeded();
    qmtest::saveScreenshot(_window.get(), QStringLiteral("research_search_panels"));
    // The stock segment with "60" gives a result list to capture.
    search->selectSegmented()->tapSegment(1);
    typeAndWait(search, QStringLiteral("60"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->tableView()->numberOfRowsInSection(0) > 0; }, kWaitMs));
    _window->layoutIfNeeded();
    qmtest::saveScreenshot(_window.get(), QStringLiteral("research_search_results"));
}

// The wheel over the results moves them as a drag does, and like a drag it takes the
// keyboard away; the results set by code leave it.
TEST_F(AnalystSearchTest, TheWheelOverTheResultsTakesTheKeyboardAway)
{
    // Opens on the stock segment, where "600" returns enough rows to scroll.
    research::ResearchSearchScreen *search = openSearchOn(1);
    search->searchText()->becomeFirstResponder();
    typeAndWait(search, QStringLiteral("600"));
    ui::TableView *table = search->tableView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->numberOfRowsInSection(0) > 0 && requestsSettled(); }, kWaitMs));
    // The table must be able to scroll, or the wheel could not move it and the check below would
    // prove nothing.
    ASSERT_GT(table->maximumContentOffset().y(), 0) << "results enough to move";
    // Content offsets set by code, down and back up, must leave the keyboard up; only a user's
    // scroll gives it up.
    table->setContentOffset(QPointF(0, 20));
    table->setContentOffset(QPointF());
    ASSERT_TRUE(search->searchText()->isFirstResponder()) << "moved by code";

    // The wheel goes to the table's centre. Turning it towards the user, -2, scrolls the results
    // down.
    qmtest::wheelAt(table, QPointF(table->width() / 2, table->height() / 2), -2);
    EXPECT_GT(table->contentOffset().y(), 0);
    EXPECT_FALSE(search->searchText()->isFirstResponder());
}

} // namespace

// The search hides its stack's bar behind its own top bar; when it leaves, the stack shows
// the bar again, whether it is popped or covered, so that what comes next has its back button.
TEST_F(AnalystSearchTest, LeavingTheSearchShowsTheStacksBarAgain)
{
    // Covers both ways of leaving the search, popping and covering, and the pop with and without
    // animation.
    struct Case {
        const char *name;
        bool animated;
        bool covered; // another screen pushed on top instead of a pop
    };
    const Case cases[] = {
        {"popped", false, false},
        {"popped with its animation", true, false},
        {"covered", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        research::ResearchSearchScreen *search = openSearch();
        // While the search is on top, the stack's own bar is hidden.
        ASSERT_TRUE(_nav->isNavigationBarHidden());
        if (c.covered)
            _nav->pushViewController(new ui::ViewController(), c.animated);
        else
            _nav->popViewControllerAnimated(c.animated);
        // Ending all animations brings an animated pop to the same state as an instant one before
        // the checks run.
        ui::Animation::finishAll();
        EXPECT_NE(_nav->topViewController(), search);
        // Whether the search was popped or covered, the bar is shown again.
        EXPECT_FALSE(_nav->isNavigationBarHidden()) << "the next screen on this stack would have no way back";
    }
}
