// The stock screen's tab section against the local gateway: the tab bar and switching,
// the news merge, failed sources, row heights, the monitor's row and which reader a
// row opens.
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/StockDetail/BaseEventMonitorScreen.h"
#include "Classes/StockDetail/DocumentReaderScreen.h"
#include "Classes/StockDetail/PdfPagesView.h" // the reader's header needs it whole
#include "Classes/StockDetail/F10Tab.h"
#include "Classes/StockDetail/StockDocumentCell.h"
#include "Classes/StockDetail/StockNewsCell.h"
#include "Classes/StockDetail/NoDataCell.h"
#include "Classes/StockDetail/StockTabSection.h"
#include "Classes/StockDetail/StockScreen.h"
#include "Classes/StockDetail/TextFileContent.h"
#include "Classes/StockDetail/TextReaderScreen.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "tests/Classes/StockDetail/StockScreenTestSupport.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Settle.h"
#include "tools/gateway/MonitorRoutes.h"
#include "tools/gateway/Reply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

namespace {

using namespace qmtest;
using Tab = stockdetail::StockTabSection::Tab;

// The stock whose lists the gateway fills by default; the abnormal-events path checked later
// carries the same code.
const QString kStock = QStringLiteral("SH600000");
// HTTP paths of the gateway's vendor news, announcement and report lists, used to fail, delay or
// count those requests.
const QString kNewsPath = QStringLiteral("/news/stock");
const QString kGongGaoPath = QStringLiteral("/announcemt/stock");
const QString kYanBaoPath = QStringLiteral("/forecasts/ggtzyb");
// The selected tab's title colour; kGrey is the colour of the unselected ones.
const QColor kAccent{90, 150, 255};
const QColor kGrey{160, 160, 160};

// One list item in the form the gateway's list replies carry; its address ends in the date, so
// items with different dates get different addresses.
QJsonObject newsItem(const QString &date, const QString &title)
{
    return QJsonObject{{"title", title}, {"date", date}, {"source", "测试源"}, {"context", "http://example.invalid/" + date}};
}

// A list reply of the gateway's HTTP form holding `items` under `key` for `code`.
QByteArray listBody(const QString &key, const QString &code, const QJsonArray &items)
{
    // Wraps the items with the code and their count in a one-element array under `key`, then takes
    // the body of a market message built from it with an empty first argument.
    const QJsonObject block{{"Obj", code}, {"TotalCount", items.size()}, {"Data", items}};
    return gateway::Reply::marketMessage(QString(), QJsonObject{{key, QJsonArray{block}}}).body;
}

// Dates in list order, so order checks compare plain string lists.
QStringList dates(const QList<core::realtime::StockNewsRecord> &items)
{
    QStringList out;
    for (const core::realtime::StockNewsRecord &item : items)
        out << item.date;
    return out;
}

// Opens stock screens with their tab section and checks requests by path through the gateway's
// HTTP log.
class StockTabsTest : public ScreenTest {
protected:
    // The market as it opened on Monday 2025-03-03, the day the dates below follow.
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Fixes the gateway's clock at a set opening moment, eight hours east of UTC, so the dates
        // of the gateway's own posts used below stay the same.
        gateway().setNow(QDateTime(QDate(2025, 3, 3), QTime(9, 30), QTimeZone(8 * 3600)));
    }
    void TearDown() override
    {
        // Clears the delays that tests set, so a delay set in a test that failed midway does not
        // outlast it.
        gateway().setPathDelay(kNewsPath, 0);
        gateway().setPathDelay(QStringLiteral("/main/stocks/"), 0);
        gateway().setPathDelay(kGongGaoPath, 0);
        ScreenTest::TearDown();
    }

    // Opens a stock screen and waits for its lists (those expected to fill).
    stockdetail::StockScreen *open(const QString &code = kStock, bool waitForLists = true)
    {
        auto *screen = new stockdetail::StockScreen();
        screen->setSCode(code);
        screen->setSName(QStringLiteral("开盘名"));
        show(screen);
        // Some tests make a list fail or stay empty on purpose and wait on their own terms; they
        // pass false.
        if (waitForLists) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    stockdetail::StockTabSection *s = screen->tabSection();
                    // 22 news rows is the merged count the gateway's default replies give for
                    // kStock; the other two lists only need to be non-empty.
                    return s->newsDataSource().size() == 22 && !s->announcementDataSource().isEmpty()
                        && !s->reportDataSource().isEmpty();
                },
                kScreenWaitMs));
        }
        return screen;
    }

    static component::SegmentButton *item(stockdetail::StockScreen *screen, int index)
    {
        return screen->tabSection()->segmentView()->buttons().at(index);
    }

    // Taps tab `index` the way a finger does.
    void tapTab(stockdetail::StockScreen *screen, int index)
    {
        component::SegmentButton *button = item(screen, index);
        // A hidden button fails here instead of being tapped where no finger could reach.
        ASSERT_TRUE(button->isVisible());
        qmtest::tap(button);
    }

    // Brings row `row` on view, out from under the pinned tab bar, and taps it.
    static void tapRow(stockdetail::StockScreen *screen, int row)
    {
        // Asserting the helper's result stops a case whose row could not be brought on view and
        // tapped.
        ASSERT_TRUE(qmtest::tapRow(screen->tableView(), ui::IndexPath::forRow(row, 0)));
    }

    // Section 0 holds the selected tab's rows.
    static int rows(stockdetail::StockScreen *screen) { return screen->tableView()->numberOfRowsInSection(0); }

    static qreal rowHeight(stockdetail::StockScreen *screen, int row)
    {
        return screen->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(row, 0)).height();
    }

    // Counts the logged HTTP requests whose path equals `path` exactly, since the last clearLog().
    [[nodiscard]] qsizetype requestsOf(const QString &path)
    {
        const QList<gateway::LoggedRequest> all = gateway().requests();
        return std::count_if(all.begin(), all.end(), [&](const gateway::LoggedRequest &r) { return r.path == path; });
    }
};

// The tab bar's five titles come from kTitles in order, and only the selected button is
// accent-coloured and bold.
TEST_F(StockTabsTest, TheBarShowsFiveTabsAndTheFirstIsSelected)
{
    stockdetail::StockScreen *screen = open();
    component::SegmentedBarView *bar = screen->tabSection()->segmentView();
    for (int i = 0; i < stockdetail::StockTabSection::kTitles.size(); ++i)
        EXPECT_EQ(bar->getTextAtIndex(i), stockdetail::StockTabSection::kTitles.at(i));
    EXPECT_EQ(stockdetail::StockTabSection::kTitles,
              (QStringList{"异动", "新闻", "公告", "研报", "概况(F10)"}));
    EXPECT_EQ(bar->selectedIndex(), 0);
    EXPECT_EQ(item(screen, 0)->titleLabel()->textColor(), kAccent);
    EXPECT_EQ(item(screen, 1)->titleLabel()->textColor(), kGrey);
    EXPECT_EQ(screen->tableView()->numberOfSections(), 1);
    // The section header that holds the bar is 30 points tall.
    EXPECT_FLOAT_EQ(float(screen->tableView()->rectForHeaderInSection(0).height()), 30.0f);

    // Tab values double as bar indexes: Announcements is button 2.
    tapTab(screen, Tab::Announcements);
    EXPECT_EQ(bar->selectedIndex(), int(Tab::Announcements));
    EXPECT_EQ(item(screen, 2)->titleLabel()->textColor(), kAccent);
    EXPECT_TRUE(item(screen, 2)->titleLabel()->font().bold());
    EXPECT_EQ(item(screen, 0)->titleLabel()->textColor(), kGrey);
    EXPECT_FALSE(item(screen, 0)->titleLabel()->font().bold());
}

// One failed announcement reply leaves that list empty, so selecting its tab must ask again, while
// the already loaded news list must show without a request.
TEST_F(StockTabsTest, SwitchingRequestsAnEmptyListReloadsALoadedOneAndIgnoresTheSelectedOne)
{
    // The first announcement request fails, so that list stays empty.
    gateway().setNextReply(kGongGaoPath, 500, "application/json", "{}");
    stockdetail::StockScreen *screen = open(kStock, false);
    stockdetail::StockTabSection *section = screen->tabSection();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return section->newsDataSource().size() == 22 && !section->reportDataSource().isEmpty(); },
        kScreenWaitMs));
    // Exactly one request shows that the failure was not retried on its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(kGongGaoPath) == 1; }, kScreenWaitMs));
    EXPECT_TRUE(section->announcementDataSource().isEmpty());
    EXPECT_EQ(rows(screen), 1) << "tab 0: the monitor's header row";

    // An empty list is requested; the previous rows stay until the reply reloads.
    gateway().clearLog();
    // The 300 ms delay holds the reply back long enough to see that the tab switch alone does not
    // reload the table.
    gateway().setPathDelay(kGongGaoPath, 300);
    tapTab(screen, Tab::Announcements);
    // Still tab 0's single row: the table waits for the reply.
    EXPECT_EQ(rows(screen), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(kGongGaoPath) == 1; }, kScreenWaitMs));
    // The gateway's default announcement list has 20 rows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows(screen) == 20; }, kScreenWaitMs));
    EXPECT_TRUE(qobject_cast<stockdetail::StockDocumentCell *>(
        screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))));

    // A loaded list shows at once, without a request.
    gateway().clearLog();
    tapTab(screen, Tab::News);
    EXPECT_EQ(rows(screen), 22);
    EXPECT_TRUE(qobject_cast<stockdetail::StockNewsCell *>(
        screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))));

    // The selected tab again: no request and no reload (the table keeps its rows).
    section->setNewsDataSource(section->newsDataSource().mid(0, 3));
    tapTab(screen, Tab::News);
    EXPECT_EQ(rows(screen), 22);
    // Lets any HTTP activity finish before checking that the log is empty.
    ASSERT_TRUE(qmtest::settleHttp());
    EXPECT_TRUE(gateway().requests().isEmpty());
}

// Vendor news and the gateway's posts come from two requests; whichever arrives first is shown
// alone in its own order, and the later one merges both newest first.
TEST_F(StockTabsTest, NewsShowsTheFirstReplyAloneThenMergesNewestFirst)
{
    // The vendor's three items, given out of order; the gateway's two posts of the stock
    // are 1 March 12:00 and 27 February 08:00.
    const QJsonArray vendor{newsItem("20250301093000", "v2"), newsItem("20250302100000", "v1"),
                            newsItem("20250228150000", "v3")};
    // All five timestamps in descending order: the posts fall between vendor items, so the merge
    // interleaves rather than appends.
    const QStringList merged{"20250302100000", "20250301120000", "20250301093000", "20250228150000",
                             "20250227080000"};
    struct Case {
        const char *name;
        QString slowPath;
        QStringList firstAlone;
    };
    // Delaying one path by 400 ms decides which reply arrives first: delaying "/main/stocks/" lets
    // the vendor's kNewsPath reply in first, and delaying kNewsPath lets the posts in first.
    const Case cases[] = {
        {"vendor news first", QStringLiteral("/main/stocks/"),
         {"20250301093000", "20250302100000", "20250228150000"}},
        {"posts first", kNewsPath, {"20250301120000", "20250227080000"}},
    };
    stockdetail::StockScreen *screen = open();
    stockdetail::StockTabSection *section = screen->tabSection();
    // The news tab is selected so that rows() counts news rows.
    tapTab(screen, Tab::News);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set again in each case, since a next reply serves a single request.
        gateway().setNextReply(kNewsPath, 200, "application/json",
                               listBody("RepDataXinWenXinXiOutput", kStock, vendor));
        gateway().setPathDelay(c.slowPath, 400);
        // Asks both sources again, replacing the merged list of the case before.
        section->getNews();
        ASSERT_TRUE(QTest::qWaitFor([&] { return section->newsDataSource().size() == c.firstAlone.size(); },
                                    kScreenWaitMs));
        // The vendor's items keep their given, unsorted order while they are shown alone.
        EXPECT_EQ(dates(section->newsDataSource()), c.firstAlone) << "shown alone, as it came";
        EXPECT_EQ(rows(screen), c.firstAlone.size());
        ASSERT_TRUE(QTest::qWaitFor([&] { return section->newsDataSource().size() == 5; }, kScreenWaitMs));
        EXPECT_EQ(dates(section->newsDataSource()), merged);
        EXPECT_EQ(rows(screen), 5);
        // Cleared so that only the next case's delay is in force.
        gateway().setPathDelay(c.slowPath, 0);
    }
}

// Checks each source on its own: one failing or empty leaves the other's items in the order they
// came, and an empty announcement list becomes a single empty row.
TEST_F(StockTabsTest, AFailedOrEmptySourceLeavesTheOtherAloneInItsOwnOrder)
{
    // The vendor's news fails: the posts are the list, as they came.
    gateway().setNextReply(kNewsPath, 500, "application/json", "{}");
    stockdetail::StockScreen *screen = open(kStock, false);
    stockdetail::StockTabSection *section = screen->tabSection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section->announcementDataSource().isEmpty(); }, kScreenWaitMs));
    // The two posts of kStock alone, newest first as the gateway gives them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return section->newsDataSource().size() == 2; }, kScreenWaitMs));
    EXPECT_EQ(dates(section->newsDataSource()), (QStringList{"20250301120000", "20250227080000"}));

    // An empty announcement reply gives the empty row.
    tapTab(screen, Tab::Announcements);
    // The default 20 announcements are in place before the empty reply replaces them.
    ASSERT_EQ(rows(screen), 20);
    gateway().setNextReply(kGongGaoPath, 200, "application/json",
                           listBody("RepDataGongGaoXinXiOutput", kStock, QJsonArray{}));
    section->getGongGao();
    // An empty list still gives one row, a NoDataCell.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows(screen) == 1; }, kScreenWaitMs));
    EXPECT_TRUE(section->announcementDataSource().isEmpty());
    EXPECT_TRUE(qobject_cast<stockdetail::NoDataCell *>(
        screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))));

    // A stock whose posts reply has no "payload": the vendor's twenty alone (this screen
    // replaces the first).
    stockdetail::StockScreen *quiet = open(gateway::monitor::noPayloadCode(), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return quiet->tabSection()->newsDataSource().size() == 20; }, kScreenWaitMs));
    // Once the posts reply has been handled, the count can no longer grow past 20.
    ASSERT_TRUE(qmtest::settleHttp()); // the posts reply has been handled
    const QStringList got = dates(quiet->tabSection()->newsDataSource());
    EXPECT_EQ(got.size(), 20);
    QStringList sorted = got;
    // The timestamps are fixed-width digit strings, so sorting them lexically with std::greater
    // puts them newest first.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    EXPECT_EQ(got, sorted) << "the gateway's own newest-first order";

}

// Document-tab rows are 85 points, but the last one may stretch: every stretched case shown fills
// 573 points (2×85+403, 5×85+148, 4×85+233), and reports and announcements differ at six items.
TEST_F(StockTabsTest, ListRowHeightsStretchTheLastRowOverFreeSpace)
{
    stockdetail::StockScreen *screen = open();
    stockdetail::StockTabSection *section = screen->tabSection();

    // Three announcements from the gateway on a 667-point screen.
    gateway().setNextReply(kGongGaoPath, 200, "application/json",
                           listBody("RepDataGongGaoXinXiOutput", kStock,
                                    QJsonArray{newsItem("20250301120000", "a"), newsItem("20250301110000", "b"),
                                               newsItem("20250301100000", "c")}));
    tapTab(screen, Tab::Announcements);
    section->getGongGao();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows(screen) == 3; }, kScreenWaitMs));
    EXPECT_EQ(rowHeight(screen, 0), 85);
    EXPECT_EQ(rowHeight(screen, 1), 85);
    EXPECT_EQ(rowHeight(screen, 2), 403);

    struct Case {
        const char *name;
        Tab tab;
        int count;
        QList<qreal> heights; // of rows 0, 1, ...
    };
    const Case cases[] = {
        {"six reports keep a plain last row", Tab::Reports, 6, {85, 85, 85, 85, 85, 85}},
        {"six announcements stretch it", Tab::Announcements, 6, {85, 85, 85, 85, 85, 148}},
        {"an empty announcement list", Tab::Announcements, 0, {658}},
        {"an empty report list", Tab::Reports, 0, {658}},
        {"nine announcements leave no free space", Tab::Announcements, 9, {85, 85, 85, 85, 85, 85, 85, 85, 85}},
        {"ten announcements, all plain", Tab::Announcements, 10, {85, 85, 85, 85, 85, 85, 85, 85, 85, 85}},
        {"five reports: 148 of free space is above 85", Tab::Reports, 5, {85, 85, 85, 85, 233}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Chosen while its list still holds items, so that choosing it asks for nothing.
        if (section->selectedIndex() != c.tab)
            tapTab(screen, c.tab);
        // Default-constructed records: only their count matters for the heights.
        if (c.tab == Tab::Announcements)
            section->setAnnouncementDataSource(QList<core::realtime::AnnouncementRecord>(c.count));
        else
            section->setReportDataSource(QList<core::realtime::ResearchReportRecord>(c.count));
        // Setting a list does not reload the table; the explicit reload makes it ask for heights
        // again.
        screen->tableView()->reloadData();
        // An empty list still has its one empty row, so the row count is max(count, 1).
        ASSERT_EQ(rows(screen), std::max(c.count, 1));
        for (int row = 0; row < c.heights.size(); ++row)
            EXPECT_EQ(rowHeight(screen, row), c.heights.at(row)) << "row " << row;
    }
    // The empty row's height asked of listRowHeight directly for a 667-point screen: 658, as in
    // the cases above.
    EXPECT_EQ(stockdetail::StockTabSection::listRowHeight(0, 0, 667, 0), 658);
}

// News rows scale with the screen height, 85 points at 667, and an empty news list gives one row
// as tall as the screen.
TEST_F(StockTabsTest, NewsRowsScaleWithTheScreenAndAnEmptyListFillsIt)
{
    struct Case {
        QSize size;
        float row;
    };
    // 85/667×736 gives about 93.8 points on a 736-point screen.
    const Case cases[] = {{QSize(375, 667), 85.0f}, {QSize(414, 736), 85.0f / 667.0f * 736.0f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size.height());
        // Replacing the fixture's window changes the screen height the layout reads, as the next
        // line checks.
        _window = std::make_unique<ui::Window>(c.size);
        ASSERT_EQ(ui::Screen::height(), c.size.height());
        stockdetail::StockScreen *screen = open();
        tapTab(screen, Tab::News);
        EXPECT_FLOAT_EQ(float(rowHeight(screen, 0)), c.row);
        // Cleared and reloaded directly, without a request.
        screen->tabSection()->setNewsDataSource({});
        screen->tableView()->reloadData();
        EXPECT_EQ(rows(screen), 1);
        EXPECT_EQ(rowHeight(screen, 0), c.size.height()) << "the empty row is as tall as the screen";
        EXPECT_TRUE(qobject_cast<stockdetail::NoDataCell *>(
            screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))));
    }
    // Checks the scaled figure used in the second case.
    EXPECT_NEAR(85.0 / 667.0 * 736.0, 93.8, 0.01);
}

// Tab 0 holds one row sized to the monitor's header; the monitor is made for the screen's code,
// points back to the screen, and its cursor can stop the table scrolling.
TEST_F(StockTabsTest, TheFirstTabHoldsTheMonitorsHeaderRow)
{
    stockdetail::StockScreen *screen = open();
    stockdetail::StockTabSection *section = screen->tabSection();
    ASSERT_TRUE(section->hasMonitor()) << "made when the table first asked for tab 0's rows";
    stockdetail::BaseEventMonitorScreen *monitor = section->eventMonitorScreen();
    EXPECT_EQ(monitor->eCode(), kStock);
    EXPECT_EQ(monitor->parentScreen(), screen);
    EXPECT_EQ(rows(screen), 1);
    EXPECT_EQ(rowHeight(screen, 0), monitor->heightForHeadView());
    // The row is as tall as the monitor's header (none yet), so the table never shows its
    // cell: ask for it as the table would.
    std::unique_ptr<ui::TableViewCell> cell(
        section->cellForRow(*screen->tableView(), ui::IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), QStringLiteral("dynamicMonitorCell"));
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCell::SelectionStyle::None);
    // The monitor's header view lies inside the cell.
    EXPECT_TRUE(cell->isAncestorOf(monitor->getHeaderView()));
    cell.reset();

    // The monitor's cursor holds the table still, and lets it go.
    screen->setScrollEnable(false);
    EXPECT_FALSE(screen->tableView()->isScrollEnabled());
    screen->setScrollEnable(true);
    EXPECT_TRUE(screen->tableView()->isScrollEnabled());

    // Back on tab 0 after another tab, the monitor takes the stock's name.
    tapTab(screen, Tab::News);
    tapTab(screen, Tab::Monitor);
    EXPECT_EQ(monitor->sName(), screen->sName());
    EXPECT_EQ(rows(screen), 1);
}

// Each row opens a reader chosen by its address: a text-file address gets the text reader titled
// "新闻", any other the document reader with the row's title and the stock name as key word; only
// page news rows get a share button.
TEST_F(StockTabsTest, RowsOpenTheReaderThatFitsTheirAddress)
{
    stockdetail::StockScreen *screen = open();
    stockdetail::StockTabSection *section = screen->tabSection();
    ui::NavigationController *nav = screen->navigationController();
    const auto &news = section->newsDataSource();
    int textRow = -1;
    int pageRow = -1;
    // Finds the first news row of each kind; both kinds must be present in the gateway's default
    // news.
    for (int i = 0; i < news.size(); ++i) {
        if (stockdetail::isTextFileAddress(news.at(i).context) && textRow < 0)
            textRow = i;
        if (!stockdetail::isTextFileAddress(news.at(i).context) && pageRow < 0)
            pageRow = i;
    }
    ASSERT_GE(textRow, 0);
    ASSERT_GE(pageRow, 0);

    struct Case {
        const char *name;
        Tab tab;
        int row;
        QString address;
        QString title;
        bool textReader;
        bool share;
    };
    // Addresses and titles are read from the lists as loaded, before any tap.
    const Case cases[] = {
        {"a text-file news row", Tab::News, textRow, news.at(textRow).context, QStringLiteral("新闻"), true, false},
        {"a page news row", Tab::News, pageRow, news.at(pageRow).context, news.at(pageRow).title, false, true},
        {"an announcement", Tab::Announcements, 1, section->announcementDataSource().at(1).context,
         section->announcementDataSource().at(1).title, false, false},
        {"a report", Tab::Reports, 2, section->reportDataSource().at(2).yanBaoNeiRong,
         section->reportDataSource().at(2).yanBaoBiaoTi, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (section->selectedIndex() != c.tab)
            tapTab(screen, c.tab);
        tapRow(screen, c.row);
        // Waiting until the screen is no longer on top covers any delay between the tap and the
        // push.
        ASSERT_TRUE(QTest::qWaitFor([&] { return nav->topViewController() != screen; }, kScreenWaitMs));
        ui::ViewController *top = nav->topViewController();
        EXPECT_EQ(screen->tableView()->indexPathForSelectedRow(), std::nullopt) << "deselected";
        if (c.textReader) {
            auto *reader = qobject_cast<stockdetail::TextReaderScreen *>(top);
            ASSERT_NE(reader, nullptr);
            EXPECT_EQ(reader->loadUrl(), c.address);
            EXPECT_EQ(reader->title(), c.title);
            EXPECT_EQ(reader->newsModel().title, news.at(textRow).title);
        } else {
            auto *reader = qobject_cast<stockdetail::DocumentReaderScreen *>(top);
            ASSERT_NE(reader, nullptr);
            EXPECT_EQ(reader->title(), c.title);
            EXPECT_EQ(reader->keyWordStr(), screen->sName());
            ui::BarButtonItem *share = reader->navigationItem()->rightBarButtonItem();
            if (c.share) {
                // The page news reader has indexTag 1 and carries the row's address as its model's
                // context.
                EXPECT_EQ(reader->indexTag(), 1);
                EXPECT_EQ(reader->model().context, c.address);
                ASSERT_NE(share, nullptr);
                auto *button = qobject_cast<ui::Button *>(share->customView());
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(button->image().name(), QStringLiteral("shareButton"));
            } else {
                EXPECT_EQ(share, nullptr) << "no share button";
            }
        }
        // Back to the screen before the next case.
        nav->popViewControllerAnimated(false);
        ASSERT_EQ(nav->topViewController(), screen);
        // The next case starts from the full 22-row news list once the screen is shown again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return section->newsDataSource().size() == 22; }, kScreenWaitMs));
    }

    // The empty row opens nothing.
    section->setAnnouncementDataSource({});
    tapTab(screen, Tab::Announcements);
    screen->tableView()->reloadData();
    tapRow(screen, 0);
    EXPECT_EQ(nav->topViewController(), screen);
}

// A reload from the screen asks once for each of the three lists and the abnormal events, plus the
// selected F10 tab's two requests; clearing keeps the selected tab.
TEST_F(StockTabsTest, LoadingAsksForEveryListAndTheSelectedTabsExtras)
{
    stockdetail::StockScreen *screen = open();
    stockdetail::StockTabSection *section = screen->tabSection();
    tapTab(screen, Tab::F10);
    // Waiting for the F10 profile makes sure the tab's first load is over before the log is
    // cleared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return section->f10Tab().F10ProfileDataSource.has_value(); }, kScreenWaitMs));

    gateway().clearLog();
    screen->loadDataSource(); // as a pull-to-refresh does
    // Each path exactly once, so a doubled request fails here as well.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return requestsOf(kNewsPath) == 1 && requestsOf(kGongGaoPath) == 1 && requestsOf(kYanBaoPath) == 1
                && requestsOf("/f10/gsgk") == 1 && requestsOf("/f10/glc") == 1
                && requestsOf("/main/stocks/SH600000/abnormal") == 1;
        },
        kScreenWaitMs))
        << gateway().requests().size();

    // Clearing empties the lists but keeps the tab.
    screen->clearAllData();
    EXPECT_TRUE(section->newsDataSource().isEmpty());
    EXPECT_TRUE(section->announcementDataSource().isEmpty());
    EXPECT_FALSE(section->f10Tab().F10ProfileDataSource.has_value());
    EXPECT_EQ(section->selectedIndex(), int(Tab::F10));
    // The F10 tab keeps two rows even with its data cleared.
    EXPECT_EQ(rows(screen), 2);
}

// For each tab, scrolls the table until the bar pins at the top and checks the bar, its colours,
// the titles and that tab's first row as drawn in the window.
TEST_F(StockTabsTest, EachTabShowsItsRowsUnderThePinnedBar)
{
    stockdetail::StockScreen *screen = open();
    stockdetail::StockTabSection *section = screen->tabSection();
    ui::TableView *table = screen->tableView();
    // File name parts for screenshots; index 0 is never used, since the monitor tab takes none.
    const char *names[] = {"", "xinwen", "gonggao", "yanbao", "f10"};
    for (int tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE(tab);
        // Tab 0 is already selected when the screen opens.
        if (tab != 0)
            tapTab(screen, tab);
        if (tab == Tab::F10) {
            // The F10 tab waits for its last list so that its texts can be read.
            ASSERT_TRUE(QTest::qWaitFor([&] { return section->f10Tab().F10JKgsggDataSource.has_value(); }, kScreenWaitMs));
        }
        // The bar pinned at the top with the rows under it.
        table->setContentOffset(QPointF(0, table->tableHeaderView()->height()));
        // Lets the layout from the scroll run before positions are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(section->segmentView()->selectedIndex(), tab);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(item(screen, i)->titleLabel()->textColor(), i == tab ? kAccent : kGrey) << "item " << i;
        // Both rects are in window coordinates, so their tops compare directly.
        const QRect viewport(table->mapTo(_window.get(), QPoint(0, 0)), table->size());
        const QRect bar(section->segmentView()->mapTo(_window.get(), QPoint(0, 0)), section->segmentView()->size());
        // The monitor's row has no height before its header comes: the table is too short to scroll.
        if (tab != Tab::Monitor) {
            EXPECT_EQ(bar.top(), viewport.top()) << "the bar sits at the table's top";
        }
        EXPECT_TRUE(viewport.contains(bar));
        // Only texts drawn within the table's visible area count.
        const QStringList shown = shownTexts(_window.get(), viewport);
        for (const QString &title : stockdetail::StockTabSection::kTitles)
            EXPECT_TRUE(shown.contains(title)) << title.toStdString();
        switch (tab) {
        case Tab::Monitor:
            EXPECT_EQ(rows(screen), 1) << "the monitor's header row alone";
            break;
        case Tab::News:
            EXPECT_TRUE(shown.contains(section->newsDataSource().first().title));
            EXPECT_TRUE(qobject_cast<stockdetail::StockNewsCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))));
            break;
        case Tab::Announcements:
            EXPECT_TRUE(shown.contains(section->announcementDataSource().first().title));
            EXPECT_TRUE(qobject_cast<stockdetail::StockDocumentCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))));
            break;
        case Tab::Reports:
            EXPECT_TRUE(shown.contains(section->reportDataSource().first().yanBaoBiaoTi));
            EXPECT_TRUE(qobject_cast<stockdetail::StockDocumentCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))));
            break;
        case Tab::F10:
            for (const char *text : {"简况", "股本股东", "财务", "公司概况", "公司名称", "主营构成"})
                EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
            break;
        }
        // The monitor's content comes from the alerts' feature, which this program does not
        // hold (its monitor is the empty base one): the walk's screens show it drawn.
        if (tab != Tab::Monitor)
            saveScreenshot(_window.get(), QStringLiteral("stockdetail-tab-%1").arg(names[tab]));
        // Back to the top, so each tab starts from the same place.
        table->setContentOffset(QPointF(0, 0));
    }
}

} // namespace
