// The headline search against the gateway: searching on the return key only, the
// keyword as one path segment, empty and failed replies, a new connection repeating the
// last search, rows opening the pager and the influence page.
#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/BaseUI/BaseWebScreen.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Headlines/ArticlePagerScreen.h"
#include "Classes/Headlines/HeadlineRowCell.h"
#include "Classes/Headlines/HeadlineSearchScreen.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/AppTest.h"
#include "tests/support/TabBarHost.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Waits.h"
#include "tools/gateway/SearchRoutes.h"

#include <QTest>

namespace {

using qmtest::kWaitMs;
// Search requests put the keyword after this prefix; searched() takes the rest of the path as the
// keyword.
const QString kSearchPath = QStringLiteral("/main/api/news/search/");

class HeadlineSearchScreenTest : public qmtest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        qmres::init();
        // The search screen is pushed onto a navigation controller in a tab bar, so taps that push
        // screens can be read from the top view controller.
        _window = std::make_unique<ui::Window>();
        _nav = qmtest::showInTabBar(*_window, new ui::ViewController());
        _search = new headlines::HeadlineSearchScreen();
        _nav->pushViewController(_search, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return _search->isViewLoaded(); }, kWaitMs));
    }
    void TearDown() override
    {
        // The window goes first, then the login token is removed so the next test starts without
        // one.
        _window.reset();
        core::storage::SettingsStore::removeLoginToken();
        AppTest::TearDown();
    }

    // The keywords the gateway was asked for, in order.
    QStringList searched() const
    {
        QStringList keywords;
        // gateway() is not const, hence the cast inside this const helper.
        for (const auto &request : const_cast<HeadlineSearchScreenTest *>(this)->gateway().requests()) {
            if (request.path.startsWith(kSearchPath))
                keywords.append(request.path.mid(kSearchPath.size()));
        }
        return keywords;
    }

    void searchFor(const QString &keyword)
    {
        ui::TextField *field = _search->searchBar()->searchTextField();
        field->becomeFirstResponder();
        // The field is cleared first so each keyword replaces the previous one; pressing return is
        // what starts the search.
        _search->searchBar()->setText(QString());
        field->insertText(keyword);
        field->pressReturn();
    }

    std::unique_ptr<ui::Window> _window;
    ui::NavigationController *_nav = nullptr;
    headlines::HeadlineSearchScreen *_search = nullptr;
};

TEST_F(HeadlineSearchScreenTest, TypingSendsNothingAndReturnSearchesTheKeyword)
{
    EXPECT_EQ(_search->title(), QStringLiteral("头条"));
    EXPECT_EQ(_search->searchBar()->searchTextField()->placeholder(), QStringLiteral("搜索"));
    // Typing and leaving the field send no request and leave the table empty.
    _search->searchBar()->searchTextField()->becomeFirstResponder();
    _search->searchBar()->searchTextField()->insertText(QStringLiteral("芯片"));
    _search->searchBar()->searchTextField()->resignFirstResponder();
    EXPECT_TRUE(searched().isEmpty());
    EXPECT_EQ(_search->tableView()->numberOfRowsInSection(0), 0);

    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    searchFor(QStringLiteral("芯片"));
    // The loading view is up as soon as return is pressed and gone once the six results have
    // arrived.
    EXPECT_NE(_search->loadingView(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return _search->results().size() == 6; }, kWaitMs));
    EXPECT_EQ(searched(), QStringList{QStringLiteral("芯片")});
    EXPECT_EQ(_search->loadingView(), nullptr);
    EXPECT_EQ(_search->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(), 120);
    EXPECT_TRUE(_search->results().first().title.startsWith(QStringLiteral("芯片")));
}

TEST_F(HeadlineSearchScreenTest, TheKeywordIsOnePathSegment)
{
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    // Slashes, query and fragment marks, percent signs and dot segments must all reach the gateway
    // as one segment of the search path.
    for (const QString &keyword : {QStringLiteral("a/b?c"), QStringLiteral("x#y%z"), QStringLiteral("a.b"),
                                   QStringLiteral("../../users/me")}) {
        SCOPED_TRACE(keyword.toStdString());
        gateway().clearLog();
        searchFor(keyword);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !gateway().requests().isEmpty(); }, kWaitMs));
        // The keyword comes back unchanged and is the only request, so no character in it led to
        // another path.
        EXPECT_EQ(searched(), QStringList{keyword});
        EXPECT_EQ(gateway().requests().size(), 1) << "no other endpoint was reached";
        // Waiting for the loading view to go keeps one keyword's request from overlapping the
        // next.
        ASSERT_TRUE(QTest::qWaitFor([&] { return _search->loadingView() == nullptr; }, kWaitMs));
    }
}

TEST_F(HeadlineSearchScreenTest, ADotSegmentAsksNothingAndFindsNothing)
{
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    searchFor(QStringLiteral("储能"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return _search->results().size() == 6; }, kWaitMs));
    // A keyword of only "." or ".." sends no request: the results are cleared, no loading view
    // stays, and the next search is the first request logged.
    for (const QString &keyword : {QStringLiteral("."), QStringLiteral("..")}) {
        SCOPED_TRACE(keyword.toStdString());
        gateway().clearLog();
        searchFor(keyword);
        EXPECT_TRUE(_search->results().isEmpty());
        EXPECT_EQ(_search->loadingView(), nullptr);
        // A search sent after it is the first request the gateway sees.
        searchFor(QStringLiteral("光伏"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !gateway().requests().isEmpty(); }, kWaitMs));
        EXPECT_EQ(gateway().requests().first().path, kSearchPath + QStringLiteral("光伏"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return _search->results().size() == 6; }, kWaitMs));
    }
}

TEST_F(HeadlineSearchScreenTest, AnEmptyArrayEmptiesTheListAndAnErrorKeepsIt)
{
    searchFor(QStringLiteral("储能"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return _search->results().size() == 6; }, kWaitMs));
    // A failing reply leaves the six earlier results in place.
    gateway().search().setFailingPath(kSearchPath);
    searchFor(QStringLiteral("光伏"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return _search->loadingView() == nullptr; }, kWaitMs));
    EXPECT_EQ(_search->results().size(), 6);
    gateway().search().setFailingPath(QString());
    // A scripted empty array for this keyword clears both the results and the table.
    gateway().setNextReply(kSearchPath + QStringLiteral("空"), 200, "application/json", "[]");
    searchFor(QStringLiteral("空"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return _search->results().isEmpty(); }, kWaitMs));
    EXPECT_EQ(_search->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(HeadlineSearchScreenTest, ANewConnectionRepeatsTheLastKeywordButNothingBeforeTheFirst)
{
    auto &center = foundation::NotificationCenter::defaultCenter();
    // A connection notice before any search repeats nothing.
    center.post(QString::fromLatin1(core::realtime::MarketDataStore::kNotificationWebSocketConnected));
    EXPECT_TRUE(searched().isEmpty());
    searchFor(QStringLiteral("医药"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return searched().size() == 1; }, kWaitMs));
    // After one search, each connection notice sends the last keyword again.
    center.post(QString::fromLatin1(core::realtime::MarketDataStore::kNotificationWebSocketConnected));
    ASSERT_TRUE(QTest::qWaitFor([&] { return searched().size() == 2; }, kWaitMs));
    EXPECT_EQ(searched(), (QStringList{QStringLiteral("医药"), QStringLiteral("医药")}));
}

TEST_F(HeadlineSearchScreenTest, RowsOpenThePagerOnTheResultsAndTheInfluencePage)
{
    searchFor(QStringLiteral("军工"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return _search->results().size() == 6; }, kWaitMs));
    _window->layoutIfNeeded();
    qmtest::saveScreenshot(_window.get(), QStringLiteral("headline_search_results"));
    // Tapping row 2 opens the pager at index 2 with all six results, three page views, and the
    // tapped headline's id.
    ASSERT_TRUE(qmtest::tapRow(_search->tableView(), ui::IndexPath::forRow(2, 0)));
    auto *pager = qobject_cast<headlines::ArticlePagerScreen *>(_nav->topViewController());
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->curIndex, 2);
    EXPECT_EQ(pager->strNewsId, _search->results().at(2)._id);
    EXPECT_EQ(pager->title(), QStringLiteral("头条影响力"));
    EXPECT_EQ(pager->pageViews().size(), 3);
    ASSERT_EQ(pager->arrNewsModels.size(), 6);
    EXPECT_EQ(pager->arrNewsModels.at(3)._id, _search->results().at(3)._id);
    _nav->popViewControllerAnimated(false);

    auto *cell = qobject_cast<headlines::HeadlineRowCell *>(_search->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    ASSERT_NE(cell, nullptr);
    // The stock button of row 1 opens a web screen titled with that headline's title.
    qmtest::tap(cell->stockButton());
    auto *page = qobject_cast<core::baseui::BaseWebScreen *>(_nav->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), _search->results().at(1).title);
    // The web page asks /main/webPower with the headline's id as newsId; the wait is longer than
    // kWaitMs since it depends on the page loading.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const auto &request : gateway().requests()) {
            if (request.path == QStringLiteral("/main/webPower"))
                return request.queryValue(QStringLiteral("newsId")) == _search->results().at(1)._id;
        }
        return false;
    }, 15000));
}

} // namespace
