// The first-version research screens against the gateway: the analyst cards, the hot
// list they open, and the report cards of one hot stock.
#include "Classes/Research/AnalystScreen.h"
#include "Classes/Research/LegacyAnalystCell.h"
#include "Classes/Research/LegacyAnalystScreen.h"
#include "Classes/Research/LegacyHotStockScreen.h"
#include "Classes/Research/LegacyJudgmentHeaderView.h"
#include "Classes/Research/LegacyJudgmentScreen.h"
#include "Classes/Research/LegacyReportCell.h"
#include "Classes/Research/ReportDetailScreen.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TextRange.h"
#include "tests/Classes/Research/ResearchTestSupport.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/AnalystRoutes.h"
#include "tests/support/Taps.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// One wait limit for every asynchronous step of these screens.
constexpr int kFirstVersionWait = qmtest::kResearchWaitMs;

// The gateway envelope these screens read: a "message" of "ok" with the data under "payload".
QByteArray firstVersionEnvelope(const QJsonValue &payload)
{
    return QJsonDocument(QJsonObject{{"message", "ok"}, {"payload", payload}}).toJson();
}

class FirstVersionTest : public qmtest::ResearchTest {
protected:
    // Scrolls row 0 of the section to the top so that a cell exists for it. Returns null if there
    // is no cell or it is of another class.
    static research::LegacyAnalystCell *card(research::LegacyAnalystScreen *screen, int section)
    {
        const ui::IndexPath ip = ui::IndexPath::forRow(0, section);
        // Scrolling without animation places the row at once, so the cell can be read straight
        // away.
        screen->tableView()->scrollToRowAtIndexPath(ip, ui::TableView::ScrollPosition::Top, false);
        return qobject_cast<research::LegacyAnalystCell *>(screen->tableView()->cellForRowAtIndexPath(ip));
    }

    // The best stock's rate, name and code, then the worst stock's rate, name and code.
    static QStringList bestWorst(research::LegacyAnalystCell *cell)
    {
        return {cell->maxRate()->text(), cell->sNameMax()->text(), cell->sCodeMax()->text(),
                cell->minRate()->text(), cell->sNameMin()->text(), cell->sCodeMin()->text()};
    }
};

TEST_F(FirstVersionTest, AnalystCardsShowBestAndWorstStocksAlsoOnReusedRows)
{
    // Four analysts, each in its own section. The first has both stocks, the second a best stock
    // without a name and no worst stock, the last two only a best stock.
    const QJsonArray analysts{
        QJsonObject{{"_id", "a001"}, {"name", "黄明琪"}, {"rank", 1}, {"winRate", 62.5}, {"institute", "岚澈证券股份有限公司"},
                    {"certificateNum", "S1"},
                    {"maxRateStock", QJsonObject{{"sName", "青禾电气"}, {"sCode", "600000"}, {"maxRate", 30.5}}},
                    {"minRateStock", QJsonObject{{"sName", "嘉穗控股"}, {"sCode", "000001"}, {"minRate", -5}}}},
        QJsonObject{{"_id", "a002"}, {"name", "马然"}, {"rank", 2}, {"winRate", 50}, {"instituteShort", "溪禾证券"},
                    {"maxRateStock", QJsonObject{{"sCode", "600036"}, {"maxRate", 3}}}},
        QJsonObject{{"_id", "a003"}, {"name", "王海峰"}, {"rank", 3}, {"winRate", 40},
                    {"maxRateStock", QJsonObject{{"sName", "长汀食品"}, {"sCode", "600003"}, {"maxRate", 1}}}},
        QJsonObject{{"_id", "a004"}, {"name", "赵晓东"}, {"rank", 4}, {"winRate", 30},
                    {"maxRateStock", QJsonObject{{"sName", "朗峰控股"}, {"sCode", "300750"}, {"maxRate", 2}}}},
    };
    // The list replies with these four analysts. The request itself asks for page 1.
    gateway().setNextReply(QStringLiteral("/analyst/analysts"), 200, "application/json", firstVersionEnvelope(analysts));
    auto *screen = new research::LegacyAnalystScreen();
    showScreen(screen);
    EXPECT_EQ(screen->title(), QStringLiteral("研究员"));
    auto *hot = qobject_cast<ui::Button *>(screen->navigationItem()->rightBarButtonItem()->customView());
    ASSERT_NE(hot, nullptr);
    EXPECT_EQ(hot->title(ui::Button::State::Normal), QStringLiteral("最热个股"));
    // Waits for the four records, so the cards below can be read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->analysts().size() == 4; }, kFirstVersionWait));
    EXPECT_EQ(analystRequests().first(), QStringLiteral("/analyst/analysts?page=1"));

    research::LegacyAnalystCell *first = card(screen, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->analystRank()->text(), QStringLiteral("第1名"));
    // With no instituteShort, the card falls back to institute. The second analyst shows its
    // instituteShort.
    EXPECT_EQ(first->analystInstitute()->text(), QStringLiteral("岚澈证券股份有限公司")) << "the full name without a short one";
    EXPECT_EQ(first->analystWinRate()->text(), QStringLiteral("62.50%"));
    // Rates are shown with two decimals and a percent sign: 30.5 becomes "30.50%" and -5 becomes
    // "-5.00%".
    EXPECT_EQ(bestWorst(first), (QStringList{"30.50%", "青禾电气", "600000", "-5.00%", "嘉穗控股", "000001"}));
    qmtest::saveScreenshot(_window.get(), QStringLiteral("research_first_version_analysts"));

    // Scrolled down, the rows are made from reused cards: the fields follow the row.
    research::LegacyAnalystCell *second = card(screen, 1);
    EXPECT_EQ(second->analystInstitute()->text(), QStringLiteral("溪禾证券"));
    // A best stock without sName shows "无" and an empty code, even though its sCode was sent. With
    // no worst stock at all, the card shows "--", "无" and an empty code.
    EXPECT_EQ(bestWorst(second), (QStringList{"3.00%", "无", "", "--", "无", ""}));
    // Scrolling to the last section first makes the row for section 2 come from a reused card. Its
    // fields must be the third analyst's, with no worst stock, not left over from an earlier row.
    card(screen, 3);
    EXPECT_EQ(bestWorst(card(screen, 2)), (QStringList{"1.00%", "长汀食品", "600003", "--", "无", ""}));

    // The stock button of section 3 opens the best stock of the fourth analyst.
    qmtest::tap(card(screen, 3)->stockBtn());
    ASSERT_EQ(_opened.size(), 1);
    EXPECT_EQ(_opened.first().name, QStringLiteral("朗峰控股"));
    // The button opens the stock under the code with its market prefix: "300750" becomes
    // "SZ300750".
    EXPECT_EQ(_opened.first().code, QStringLiteral("SZ300750"));
    _nav->popViewControllerAnimated(false);

    // A row opens the analyst page with that analyst; the page's summary lands in the
    // row's own record.
    gateway().setNextReply(QStringLiteral("/analyst/analysts/a002"), 200, "application/json",
                           firstVersionEnvelope(QJsonObject{{"rank", 5}, {"total", 40}, {"winRate", 71.25}, {"win", 30}, {"lose", 10}}));
    // Row 0 of section 1 is the second analyst, a002. Opening it fetches the summary set up just
    // above.
    ASSERT_TRUE(qmtest::tapRow(screen->tableView(), ui::IndexPath::forRow(0, 1)));
    auto *detail = qobject_cast<research::AnalystScreen *>(_nav->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->analystModel()._id, QStringLiteral("a002"));
    // The page receives the row's record as a whole, instituteShort included.
    EXPECT_EQ(detail->analystModel().instituteShort, QStringLiteral("溪禾证券"));
    // The summary arrives after the page opens. Waiting for total to be 40 shows it has been
    // written back into the list's record.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->analysts().at(1).total == 40; }, kFirstVersionWait));
    const research::LegacyAnalystRecord &row = screen->analysts().at(1);
    EXPECT_EQ(row.rank, 5);
    EXPECT_EQ(row.winRate, 71.25);
    EXPECT_EQ(row.win, 30);
    EXPECT_EQ(row.lose, 10);
    // Only the opened row's record is updated. The first analyst has never had a total.
    EXPECT_EQ(screen->analysts().at(0).total, std::nullopt) << "the other rows keep theirs";
}

TEST_F(FirstVersionTest, HotListOpensTheReportCardsOfOneStock)
{
    auto *screen = new research::LegacyAnalystScreen();
    showScreen(screen);
    // Calling the bar button's action directly pushes the hot list, as a tap would.
    screen->rightButtonClick(nullptr);
    auto *hotList = qobject_cast<research::LegacyHotStockScreen *>(_nav->topViewController());
    ASSERT_NE(hotList, nullptr);
    EXPECT_EQ(hotList->title(), QStringLiteral("最热个股"));
    // One full page of hot stocks. The test gateway's page size sets the count.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hotList->hotStocks().size() == gateway::AnalystRoutes::kPageSize; }, kFirstVersionWait));
    EXPECT_TRUE(analystRequests().contains(QStringLiteral("/analyst/hotStocks?page=1")));
    // The quote subscription names the codes the list built from its stocks. The frame must match
    // exactly, so the field list and flags are checked too.
    EXPECT_TRUE(waitForFrame(QStringLiteral("/stkdata?obj=%1&desc=fasle&field=ZhongWenJianCheng,ShiFouTingPai,ZhangFu,ZhangDie,ZuiXinJia&sub=1&qid=42")
                                 .arg(hotList->codeText())));
    // The table starts at the screen's fixed top, not at the top of the view.
    EXPECT_EQ(hotList->tableView()->frame().top(), research::LegacyHotStockScreen::kTableTop);
    // One quote per hot stock before the picture is taken.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hotList->quotes().size() == hotList->hotStocks().size(); }, kFirstVersionWait));
    // The picture once the rows show their quotes, laid out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return qmtest::showsData(_window.get(), {hotList->hotStocks().first().sName}); },
                                kFirstVersionWait))
        << qmtest::shownTexts(_window.get()).join(' ').toStdString();
    qmtest::saveScreenshot(_window.get(), QStringLiteral("research_first_version_hot"));

    // A copy of the second stock's record, kept for the comparisons after its page opens.
    const research::HotStockRecord hot = hotList->hotStocks().at(1);
    gateway().clearLog();
    ASSERT_TRUE(qmtest::tapRow(hotList->tableView(), ui::IndexPath::forRow(1, 0)));
    auto *read = qobject_cast<research::LegacyJudgmentScreen *>(_nav->topViewController());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->title(), QStringLiteral("个股研判"));
    EXPECT_EQ(read->hotModel()._id, hot._id);
    // The expected count comes from the gateway's own reports for this stock, so the test does not
    // depend on how many there are.
    const int expected = int(gateway().analysts().hotReports(hot._id).size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return read->records().size() == expected; }, kFirstVersionWait));
    EXPECT_EQ(analystRequests().first(), QStringLiteral("/analyst/hotStocks//%1/reports").arg(hot._id));
    const QString count = QString::number(expected);
    // The count line puts the number between the fixed text. Only the number gets a range of its
    // own, coloured white.
    EXPECT_EQ(read->readView()->selectLabel()->text(), QStringLiteral("五年内推荐数量%1篇").arg(count));
    ASSERT_EQ(read->readView()->selectLabel()->textRanges().size(), 1);
    EXPECT_EQ(read->readView()->selectLabel()->textRanges().first().color, QColor(Qt::white));
    EXPECT_EQ(read->readView()->nameLabel()->text(), hot.sName);
    // The target range uses the stock's lowest and highest target prices, each with two decimals.
    EXPECT_EQ(read->readView()->sharePriceLabel()->text(),
              QString::asprintf("%.2f元 - %.2f元", *hot.minFTargetPriceL, *hot.maxFTargetPriceH));
    EXPECT_EQ(read->readView()->mayLabel()->text(), QString::asprintf("%.2f%%", *hot.forceIndex));
    auto *cell = qobject_cast<research::LegacyReportCell *>(read->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    const research::LegacyReportRecord &record = read->records().first();
    EXPECT_EQ(cell->stocksDetailName()->text(), record.names.first());
    // The picture once every card on show has its portrait (or the picture for none).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // A card counts as done once its portrait image is set. While any card on show still
            // has a null image, the wait goes on.
            for (ui::TableViewCell *shown : read->tableView()->visibleCells()) {
                const auto *card = qobject_cast<research::LegacyReportCell *>(shown);
                if (card && card->performersImage()->image().isNull())
                    return false;
            }
            return true;
        },
        kFirstVersionWait));
    qmtest::saveScreenshot(_window.get(), QStringLiteral("research_first_version_read"));

    // The report button asks for the record's report, written with six decimals.
    gateway().clearLog();
    // Where animations run the page slides in first: the finger waits for it, as a user's does.
    ASSERT_TRUE(QTest::qWaitFor([] { return ui::Animation::runningCount() == 0; }, kFirstVersionWait));
    // Tapping before the slide-in animation has ended could land on a moving button, so the
    // animation wait above comes first.
    qmtest::tap(cell->researchReportBtn());
    auto *report = qobject_cast<research::ReportDetailScreen *>(_nav->topViewController());
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !analystRequests().isEmpty(); }, kFirstVersionWait));
    // The expected path builds the id from the record's qmxReportId, truncated to an integer,
    // followed by six zero decimals.
    EXPECT_EQ(analystRequests().first(), QStringLiteral("/analyst/reports/%1.000000").arg(qint64(*record.qmxReportId)));
}

TEST_F(FirstVersionTest, ReadPageWithoutRecordsOrNamesShowsZeroAndNobody)
{
    // A hot stock built locally, so the page's request names the h002 route that each case's reply
    // is set up for.
    research::HotStockRecord hot;
    hot._id = QStringLiteral("h002");
    hot.sName = QStringLiteral("青禾电气");
    hot.sCode = QStringLiteral("600039");
    // One record with an empty names list, dates in ISO form, and whole-number target prices.
    const QJsonArray nameless{QJsonObject{{"_id", "r1"}, {"qmxReportId", 1001}, {"winRate", 12.5}, {"fTargetPriceL", 5},
                                          {"fTargetPriceH", 6}, {"names", QJsonArray{}},
                                          {"reportDate", "2024-01-01T00:00:00.000Z"},
                                          {"reportEndDate", "2024-06-30T00:00:00.000Z"}}};
    struct Case {
        const char *name;
        QJsonArray payload;
        QString count;
    };
    // An empty payload gives a count of 0; a single record, even one without names, counts as one.
    const Case cases[] = {{"no records", {}, "五年内推荐数量0篇"}, {"a record without names", nameless, "五年内推荐数量1篇"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gateway().setNextReply(QStringLiteral("/analyst/hotStocks//h002/reports"), 200, "application/json", firstVersionEnvelope(c.payload));
        auto *read = new research::LegacyJudgmentScreen();
        read->setHotModel(hot);
        showScreen(read);
        ASSERT_TRUE(QTest::qWaitFor([&] { return read->readView()->selectLabel()->text() == c.count; }, kFirstVersionWait));
        // Each record fills its own section, so the number of sections equals the number of
        // records.
        EXPECT_EQ(read->tableView()->numberOfSections(), c.payload.size());
        if (!c.payload.isEmpty()) {
            auto *cell = qobject_cast<research::LegacyReportCell *>(read->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
            ASSERT_NE(cell, nullptr);
            // With no names the card shows "暂无" instead of being left blank.
            EXPECT_EQ(cell->stocksDetailName()->text(), QStringLiteral("暂无"));
            EXPECT_EQ(cell->stocksDetailPrice()->text(), QStringLiteral("5.00元 - 6.00元"));
            // ISO dates are shown as year/month/day, start and end joined by " - ".
            EXPECT_EQ(cell->stocksDetaildate()->text(), QStringLiteral("2024/01/01 - 2024/06/30"));
        }
        // Drops this case's window and its screens before the next case builds its own.
        _window.reset();
    }
}

TEST_F(FirstVersionTest, TheCountLineIsGreyWithTheNumberInWhite)
{
    research::HotStockRecord hot;
    hot._id = QStringLiteral("h003");
    hot.sName = QStringLiteral("青禾电气");
    hot.sCode = QStringLiteral("600039");
    // The colours the runs must have: grey for the fixed text, white for the number.
    const QColor grey(160, 160, 160);
    const QColor white(255, 255, 255);
    struct Case {
        int records;
        QStringList pieces; // grey, white, grey
    };
    // A one-digit and a two-digit count. The white range must cover every digit of the number.
    const Case cases[] = {{3, {"五年内推荐数量", "3", "篇"}}, {12, {"五年内推荐数量", "12", "篇"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.records);
        QJsonArray payload;
        for (int i = 0; i < c.records; ++i)
            payload.append(QJsonObject{{"_id", QStringLiteral("r%1").arg(i)}, {"qmxReportId", 1000 + i}, {"names", QJsonArray{"张明远"}}});
        gateway().setNextReply(QStringLiteral("/analyst/hotStocks//h003/reports"), 200, "application/json",
                               firstVersionEnvelope(payload));
        auto *read = new research::LegacyJudgmentScreen();
        read->setHotModel(hot);
        showScreen(read);
        ui::Label *count = read->readView()->selectLabel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return count->text() == c.pieces.join(QString()); }, kFirstVersionWait));
        // Splits the label's text into runs of one colour each, using its base colour and its
        // coloured ranges.
        const QList<ui::TextRun> runs = ui::textRuns(count->text(), count->font(), count->textColor(), count->textRanges());
        ASSERT_EQ(runs.size(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(runs.at(i).text, c.pieces.at(i));
            // Only the middle run, the number, is white.
            EXPECT_EQ(runs.at(i).color, i == 1 ? white : grey);
        }
        // The table shows one section per record under the count.
        EXPECT_EQ(read->tableView()->numberOfSections(), c.records);
        read->tableView()->layoutIfNeeded();
        EXPECT_FALSE(read->tableView()->visibleCells().isEmpty()) << "the report cards under the count";
        qmtest::saveScreenshot(_window.get(), QStringLiteral("research_first_version_count_%1").arg(c.records));
        _window.reset();
    }
}

TEST_F(FirstVersionTest, DeletingTheHotListAndTheReportCardsWithRowsShownIsClean)
{
    auto *screen = new research::LegacyAnalystScreen();
    showScreen(screen);
    screen->rightButtonClick(nullptr);
    // QPointer turns null once its object is deleted, so the test can tell whether each screen is
    // gone.
    QPointer<research::LegacyHotStockScreen> hotList = qobject_cast<research::LegacyHotStockScreen *>(_nav->topViewController());
    ASSERT_TRUE(hotList);
    // Both the hot stocks and their quotes are in, so the rows shown hold quote data when the
    // screens go.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !hotList->hotStocks().isEmpty() && hotList->quotes().size() == hotList->hotStocks().size();
    }, kFirstVersionWait));
    ASSERT_TRUE(qmtest::tapRow(hotList->tableView(), ui::IndexPath::forRow(1, 0)));
    QPointer<research::LegacyJudgmentScreen> read = qobject_cast<research::LegacyJudgmentScreen *>(_nav->topViewController());
    ASSERT_TRUE(read);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !read->records().isEmpty(); }, kFirstVersionWait));
    read->tableView()->layoutIfNeeded();
    ASSERT_FALSE(read->tableView()->visibleCells().isEmpty());
    ASSERT_FALSE(hotList->tableView()->visibleCells().isEmpty());

    // The card page is popped and goes first, then everything else.
    _nav->popViewControllerAnimated(false);
    // Popping releases the report page. The pointer turns null once the object has actually been
    // deleted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !read; }, kFirstVersionWait));
    _window.reset();
    // Deletions queued with deleteLater run only when deferred-delete events are sent, so they are
    // flushed here before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // With the window gone and the queued deletions run, the hot list has been deleted too.
    EXPECT_FALSE(hotList);
}

} // namespace
