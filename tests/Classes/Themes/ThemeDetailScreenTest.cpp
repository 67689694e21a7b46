// The theme screen against the gateway: what it asks and in which order, its rows,
// the capital list it keeps, the driven events and their article page, where taps
// lead, and what it does when it goes away or a finger is on the chart.
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Headlines/HeadlineRecord.h"
#include "Classes/Market/BlockMembersScreen.h"
#include "Classes/QuoteCharts/IndicatorPaneView.h"
#include "Classes/Themes/DrivenEventCell.h"
#include "Classes/Themes/EventArticleScreen.h"
#include "Classes/Themes/ThemeChartLayout.h"
#include "Classes/Themes/ThemeChartView.h"
#include "Classes/Themes/ThemeDetailViewModel.h"
#include "Classes/Themes/ThemeScreen.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/RefreshHeader.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TouchTracker.h"
#include "Platform/UI/Web/WebView.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/MarketClientTest.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/ShownColours.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/TimeZoneScope.h"
#include "tests/support/Waits.h"
#include "tools/gateway/FavorThemes.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/HeadlineRoutes.h"
#include "tools/gateway/MarketBlocks.h"
#include "tools/gateway/ThemeDetailRoutes.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QPointer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace {

using qmtest::kWaitMs;
// Both clocks are set in this zone, so client and gateway agree on the day whatever zone the
// device runs in.
const QTimeZone kZone("Asia/Shanghai");
// The day both clocks start on; expectShowsTheme reads the capital and K-line maps at this day.
const QDate kFriday(2024, 5, 10);
const QString kCode = QStringLiteral("B$993002");
const QString kName = QStringLiteral("光伏");
// The same doubled-backslash prefix as in the data cases; block requests append the name to it.
const QString kFolder = QStringLiteral("股票\\\\rir自定义\\\\指数板块\\\\");

// One screen the factory was asked to make: kind is "pager" or "index", and only that kind's
// fields are filled, the rest keep -1, nullopt or empty.
struct Opened {
    QString kind;
    QVariantList models;
    qint64 index = -1;
    std::optional<core::baseui::StockModelType> modelType;
    QString name;
    QString code;
};

// Each case runs on a device in Beijing and on one far west of it.
class ThemeDetailScreenTest : public qmtest::MarketClientTest, public ::testing::WithParamInterface<const char *> {
protected:
    void SetUp() override
    {
        MarketClientTest::SetUp();
        qmres::init();
        // Animations finish at once, so transitions take effect before the next check.
        ui::Animation::setInstant(true);
        // The client clock and the gateway are both at Friday 10:00 in Beijing, so the client's
        // today and the gateway's newest row are the same day.
        foundation::Clock::setNow(QDateTime(kFriday, QTime(10, 0), kZone));
        gateway().setNow(QDateTime(kFriday, QTime(10, 0), kZone));
        // The stock pager and the index detail are replaced by recorders that return plain
        // controllers, so taps can be checked without building those screens.
        core::baseui::ScreenFactory::shared().setStockPagerMaker([this](const QVariantList &models, qint64 index,
                                                                core::baseui::StockModelType type, core::baseui::MarketType) {
            _opened.append({"pager", models, index, type, {}, {}});
            return new ui::ViewController();
        });
        core::baseui::ScreenFactory::shared().setIndexDetailMaker([this](const QString &name, const QString &code) {
            _opened.append({"index", {}, -1, std::nullopt, name, code});
            return new ui::ViewController();
        });
        // Frames from set-up are dropped, so framesAfter counts from the case's first request.
        gateway().clearLog();
    }
    void TearDown() override
    {
        // The window goes first, so the screens are torn down before the base fixture; the makers,
        // login token and clock override are then cleared so no case inherits them.
        _window.reset();
        core::baseui::ScreenFactory::shared().setStockPagerMaker({});
        core::baseui::ScreenFactory::shared().setIndexDetailMaker({});
        core::storage::SettingsStore::removeLoginToken();
        foundation::Clock::setNow(std::nullopt);
        MarketClientTest::TearDown();
    }

    // The screen of `code` and `name` pushed over a plain root, as a list pushes it.
    themes::ThemeScreen *open(const QString &code = kCode, const QString &name = kName)
    {
        // The screen takes its code and name before it is pushed; the root is shown and the screen
        // pushed without animation, and _nav keeps the navigation controller that show returned.
        auto *screen = new themes::ThemeScreen();
        screen->setSCode(code);
        screen->setSName(name);
        _nav = show(new ui::ViewController());
        _nav->pushViewController(screen, false);
        return screen;
    }
    // Waits until the screen shows its six stocks and its driven events.
    static bool loaded(themes::ThemeScreen *screen)
    {
        // Polls until all five sources have arrived: six member rows, one row per driven event,
        // fifty capital rows, a non-empty influence series and a non-empty K-line map; false once
        // kWaitMs passes first.
        return QTest::qWaitFor(
            [&] {
                return screen->tableView()->numberOfRowsInSection(0) == 6
                    && screen->tableView()->numberOfRowsInSection(1) == gateway::ThemeDetailRoutes::kDrivenCount
                    && screen->capitalDataSource().size() == 50 && !screen->viewModel()->powerDataSource().isEmpty()
                    && !screen->viewModel()->mapKlineData().isEmpty();
            },
            kWaitMs);
    }
    QStringList httpPaths() const
    {
        QStringList paths;
        // gateway() is not const, hence the cast; the paths come in the order the gateway received
        // the HTTP requests.
        for (const gateway::Request &request : const_cast<ThemeDetailScreenTest *>(this)->gateway().requests())
            paths.append(request.path);
        return paths;
    }

    // Filled by the factory recorders in the order the screens were asked for.
    QList<Opened> _opened;
    // A QPointer, so it reads null once the navigation controller is gone.
    QPointer<ui::NavigationController> _nav;
    qmtest::TimeZoneScope _zone{GetParam()};
};

TEST_P(ThemeDetailScreenTest, LoadingAsksInOrderAndFillsChartAndRows)
{
    themes::ThemeScreen *screen = open();
    ASSERT_TRUE(loaded(screen));
    // The expected texts: the K-line with sub=0, the member list by name and the capital
    // statistics with cfdays=50.
    const QString kline = "/quote/kline?obj=" + kCode + "&period=1day&start=-1&count=-50&sub=0&qid=30";
    const QString members = "/block/obj?gql=block=" + kFolder + kName + "&qid=21";
    const QString capital = "/blockstat?gql=block=" + kFolder + kName + "&cfdays=50&field=ZiJinLiuXiang&qid=43";
    // Seven frames: the K-line pair, the members, the capital pair, then the quote pair, whose obj
    // list comes from the member answer.
    const QStringList frames = framesAfter(7);
    // The member request goes with no cancel before it, while 30 and 43 are each cancelled first.
    EXPECT_EQ(frames.mid(0, 5), (QStringList{"/cancel?qid=30", kline, members, "/cancel?qid=43", capital}));
    EXPECT_EQ(frames.at(5), "/cancel?qid=22");
    // The obj list is the members' codes, so only the two ends are checked; the tail matches
    // mainType 3 with sortType 1 in the data cases.
    EXPECT_TRUE(frames.at(6).startsWith("/stkdata?obj=")) << frames.at(6).toStdString();
    EXPECT_TRUE(frames.at(6).endsWith("&orderby=ZhangFu&desc=true&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ZuiXinJia,"
                                      "ShiFouTingPai&count=6&sub=1&mode=2&qid=22"));
    const QStringList paths = httpPaths();
    // indexOf gives the first HTTP request on each path, or -1 when none went.
    const qsizetype effects = paths.indexOf(QString::fromLatin1(gateway::FavorThemes::kEffectsPath));
    const qsizetype driven = paths.indexOf(QString::fromLatin1(gateway::ThemeDetailRoutes::kDrivenPath));
    ASSERT_GE(effects, 0);
    EXPECT_GT(driven, effects) << "the influence series is asked before the driven events";

    EXPECT_EQ(screen->title(), kName);
    EXPECT_EQ(screen->nameLabel()->text(), kName);
    // The code label drops the B$ prefix.
    EXPECT_EQ(screen->codeLabel()->text(), "993002");
    EXPECT_EQ(screen->codeLabel()->textColor(), QColor(128, 128, 128)) << "the system grey";
    EXPECT_EQ(screen->segmentView()->getTextAtIndex(3), "涨幅%");
    themes::ThemeChartView *chart = screen->powerLineView();
    EXPECT_NE(chart->powerScaleTexts().first(), "--%");
    EXPECT_NE(chart->indexScaleTexts().first(), "--%");
    EXPECT_NE(chart->capitalScaleTexts().first(), "--%");
    EXPECT_EQ(screen->viewModel()->mapCapitalData().size(), 50);
    // The six members, largest change first.
    double last = 1e9;
    // Member rows come from dataSource, largest ZhangFu first; last starts above any change so the
    // first row passes.
    for (int row = 0; row < 6; ++row) {
        const double change = screen->dataSource().at(row).value<core::realtime::StockQuoteRecord>().ZhangFu().toDouble();
        EXPECT_LE(change, last);
        last = change;
    }
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(), 55);
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 1)).height(), 85);
    // Layout is forced before the screenshot so the saved image shows the filled chart and rows.
    _window->layoutIfNeeded();
    qmtest::saveScreenshot(_window.get(), "theme_detail");
    // The touch lands at x = 50 + 40·6 + 2 = 292, which the chart maps to the day 2024-05-01;
    // beginning and ending there leaves the cursor shown.
    chart->touchTracker()->send(ui::Touch::Phase::Began, QPointF(50 + 40 * 6 + 2, 250));
    chart->touchTracker()->send(ui::Touch::Phase::Ended, QPointF(50 + 40 * 6 + 2, 250));
    ASSERT_TRUE(chart->cursorIsShow());
    EXPECT_EQ(chart->currentTimeLabel()->text(), "2024-05-01");
    qmtest::saveScreenshot(_window.get(), "theme_detail_cursor");
}

TEST_P(ThemeDetailScreenTest, AShortOrFlatIndexStillGetsAnAxis)
{
    struct Case {
        const char *name;
        int rowLimit;
        bool flat;
    };
    for (const Case &c : {Case{"ten rows", 10, false}, Case{"a flat index", -1, true}}) {
        SCOPED_TRACE(c.name);
        gateway::ThemeDetailRoutes &routes = gateway().themeDetail();
        // A limit of 10 makes the gateway send ten K-line rows; -1 lifts the limit, so the flat
        // case gets fifty.
        routes.setKlineRowLimit(c.rowLimit);
        routes.setFlatIndex(c.flat);
        QPointer<themes::ThemeScreen> screen = open();
        ASSERT_TRUE(loaded(screen));
        const themes::ThemeChartLayout &layout = screen->powerLineView()->layout();
        ASSERT_EQ(layout.indexDataSource().size(), c.flat ? 50 : 10);
        double lowest = 1e9;
        for (const QJsonArray &row : layout.indexDataSource())
            lowest = std::min(lowest, row.at(4).toDouble());
        // The label is the integer part of the lowest close: 900.5 would read "900".
        EXPECT_EQ(screen->powerLineView()->indexScaleTexts().last(), QString::number(int(lowest)));
        const QRectF pane = layout.indexRect();
        for (const QPointF &p : layout.indexPoints().mid(49))
            EXPECT_TRUE(p.y() >= pane.top() && p.y() <= pane.bottom()) << "today is inside the pane";
        // Closing the window destroys the screen; waiting until it is gone and clearing the log
        // lets the next round open a fresh screen over a fresh log.
        _window.reset();
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isNull(); }, kWaitMs));
        gateway().clearLog();
    }
}

TEST_P(ThemeDetailScreenTest, ACodeWithoutBlockPrefixShowsWholeAndABlockWithoutMembersAsksNoQuotes)
{
    // Only a leading B$ is removed; a code without it is shown whole.
    EXPECT_EQ(themes::ThemeScreen::displayCode("B$993002"), "993002");
    EXPECT_EQ(themes::ThemeScreen::displayCode("993002"), "993002");
    // This block has no members at the gateway, so there are no codes to ask quotes for.
    themes::ThemeScreen *screen = open("B$993006", "空壳概念");
    // The cancel of 22 still goes, as in the data case with no codes.
    ASSERT_TRUE(waitForFrame("/cancel?qid=22"));
    ASSERT_TRUE(waitForFrame("/blockstat?gql=block=" + kFolder + "空壳概念&cfdays=50&field=ZiJinLiuXiang&qid=43"));
    // A marker sent through the store after the screen's requests: once the gateway has seen it,
    // the frames sent before it have arrived too, so the absence of /stkdata frames is meaningful.
    core::realtime::MarketDataStore::shareManager().sendData("/cancel?qid=99");
    ASSERT_TRUE(waitForFrame("/cancel?qid=99"));
    for (const QString &frame : gateway().wsFrames())
        EXPECT_FALSE(frame.startsWith("/stkdata")) << frame.toStdString();
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
}

TEST_P(ThemeDetailScreenTest, CapitalRepliesAfterTheFirstChangeOnlyTheLastDay)
{
    themes::ThemeScreen *screen = open();
    ASSERT_TRUE(loaded(screen));
    // The list of fifty as first loaded, to compare each reply against.
    const QList<QJsonObject> first = screen->capitalDataSource();
    auto &manager = core::realtime::MarketDataStore::shareManager();
    struct Case {
        const char *name;
        int days;
        bool lastReplaced;
    };
    // The gateway's one-day reply is today's row; a reply of several rows is ignored.
    gateway().setNow(QDateTime(kFriday.addDays(3), QTime(10, 0), kZone)); // Monday: another day, another value
    // Three rows first, then one: the three-row reply must not move the list, while the one-row
    // reply replaces only its last entry.
    for (const Case &c : {Case{"three rows: unchanged", 3, false}, Case{"one row: replaces the last", 1, true}}) {
        SCOPED_TRACE(c.name);
        gateway().clearLog();
        // The screen's own capital request, resent through the store with cfdays set to the
        // round's days.
        manager.sendData(QStringLiteral("/blockstat?gql=block=%1%2&cfdays=%3&field=ZiJinLiuXiang&qid=43")
                             .arg(kFolder, kName)
                             .arg(c.days));
        // The holder's map is rebuilt from the reply alone, so its size becomes 3 or 1.
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->viewModel()->mapCapitalData().size() == c.days; }, kWaitMs));
        const QList<QJsonObject> now = screen->capitalDataSource();
        ASSERT_EQ(now.size(), 50);
        // The first 49 entries never change.
        EXPECT_EQ(now.mid(0, 49), first.mid(0, 49));
        // With the gateway on Monday, 0 days back is Monday's value, which now stands in the last
        // place.
        if (c.lastReplaced)
            EXPECT_EQ(now.last().value("ZiJinJingE").toVariant().toLongLong(),
                      gateway::ThemeDetailRoutes::capitalOf(kName, 0));
        else
            EXPECT_EQ(now.last(), first.last());
    }
}

TEST_P(ThemeDetailScreenTest, DrivenEventRowsAndTheirArticle)
{
    // Title, source, author and picture key hold characters that HTML treats specially, and the
    // content holds real HTML, so each escaping rule shows in the page.
    const QJsonObject headline{{"_id", "n-77"}, {"title", "标题 <b>粗</b>"}, {"source", "来源's"},
                               {"author", "作者&"}, {"publishedAt", "2016-05-03T20:00:00.000Z"},
                               {"imgKey", "p'1.png"}, {"content", "<p>正文</p>"}};
    // The screen's driven-event request gets this one headline.
    gateway().setNextReply(QString::fromLatin1(gateway::ThemeDetailRoutes::kDrivenPath), 200, "application/json",
                           QJsonDocument(QJsonObject{{"payload", QJsonArray{headline}}}).toJson());
    themes::ThemeScreen *screen = open();
    // One event row is expected, from the reply set above.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->tableView()->numberOfRowsInSection(1) == 1; }, kWaitMs));
    _window->layoutIfNeeded();
    auto *cell = qobject_cast<themes::DrivenEventCell *>(
        screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 1)));
    // The row may lie below the visible area, where no cell exists; scrolling it to the top makes
    // one.
    if (!cell) {
        screen->tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, 1), ui::TableView::ScrollPosition::Top, false);
        cell = qobject_cast<themes::DrivenEventCell *>(screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 1)));
    }
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->title()->text(), "标题 <b>粗</b>");
    EXPECT_EQ(cell->time()->text(), "2016-05-04") << "20:00 UTC is the next day in Beijing";
    EXPECT_EQ(cell->source()->text(), "来源's");

    const auto model = foundation::mapModel<headlines::HeadlineRecord>(headline);
    ASSERT_TRUE(model);
    const QString html = themes::EventArticleScreen::pageHtml(*model);
    // The title is escaped inside the h1, so its tags show as text.
    EXPECT_TRUE(html.contains("<h1 style='color:#000;font-size:25px;'>标题 &lt;b&gt;粗&lt;/b&gt;</h1>"));
    // The apostrophe becomes &#39; and the ampersand &amp;; 20:00 UTC shows as 2016-05-04 04:00,
    // eight hours later in Beijing.
    EXPECT_TRUE(html.contains("来源&#39;s   2016-05-04 04:00   作者&amp;</h5>"));
    // The picture address is the gateway's host and port, then /img/, then the escaped key.
    EXPECT_TRUE(html.contains("<img src='http://" + gateway().hostPort() + "/img/p&#39;1.png'"));
    EXPECT_TRUE(html.contains("<span style='color:#000;font-size:24px;'><p>正文</p></span>")) << "the body stays HTML";
}

TEST_P(ThemeDetailScreenTest, DrivenEventDayTextsInEveryZone)
{
    struct Case {
        const char *stamp;
        const char *day;
    };
    // 15:59:59 UTC is 23:59:59 in Beijing, still 2016-05-03, while 20:00 UTC is past midnight
    // there; a stamp without a time or an empty one gives no text, and every zone parameter must
    // give the same day.
    for (const Case &c : {Case{"2016-05-03T20:00:00.000Z", "2016-05-04"}, Case{"2016-05-03T15:59:59.000Z", "2016-05-03"},
                          Case{"2016-05-03", ""}, Case{"", ""}}) {
        SCOPED_TRACE(c.stamp);
        EXPECT_EQ(themes::DrivenEventCell::dayText(c.stamp), c.day);
    }
}

TEST_P(ThemeDetailScreenTest, TapsOpenThePagerTheArticleTheIndexAndTheMembers)
{
    themes::ThemeScreen *screen = open();
    ASSERT_TRUE(loaded(screen));
    _window->layoutIfNeeded();
    // The row is scrolled into view first so the tap lands on a cell.
    screen->tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(2, 0), ui::TableView::ScrollPosition::Top, false);
    ASSERT_TRUE(qmtest::tapRow(screen->tableView(), ui::IndexPath::forRow(2, 0)));
    ASSERT_EQ(_opened.size(), 1);
    EXPECT_EQ(_opened[0].kind, "pager");
    // The pager gets all six member models and starts at the tapped row.
    EXPECT_EQ(_opened[0].index, 2);
    EXPECT_EQ(_opened[0].modelType, core::baseui::StockModelType::StockQuotes);
    ASSERT_EQ(_opened[0].models.size(), 6);
    EXPECT_EQ(_opened[0].models.at(2).value<core::realtime::StockQuoteRecord>().Obj(),
              screen->dataSource().at(2).value<core::realtime::StockQuoteRecord>().Obj());
    // Popping returns to the theme screen before the next tap.
    _nav->popViewControllerAnimated(false);

    // The right button asks for the index detail with the full code, prefix included.
    screen->rightButtonClick(nullptr);
    ASSERT_EQ(_opened.size(), 2);
    EXPECT_EQ(_opened[1].kind, "index");
    EXPECT_EQ(_opened[1].name, kName);
    EXPECT_EQ(_opened[1].code, kCode);
    _nav->popViewControllerAnimated(false);

    // Under the chart, at the top of the list: scrolled back there first.
    screen->tableView()->setContentOffset(screen->tableView()->minimumContentOffset());
    qmtest::tap(screen->moreButton());
    // The members screen is pushed directly rather than through the factory, so it is found as the
    // top controller.
    auto *members = qobject_cast<market::BlockMembersScreen *>(_nav->topViewController());
    ASSERT_TRUE(members);
    EXPECT_EQ(members->title(), kName);
    EXPECT_EQ(members->blockName(), kName);
    _nav->popViewControllerAnimated(false);

    // Row 0 of section 1 is the first driven event; its _id names the article.
    const QString id = screen->drivenEventDataSource().first()._id;
    screen->tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, 1), ui::TableView::ScrollPosition::Top, false);
    ASSERT_TRUE(qmtest::tapRow(screen->tableView(), ui::IndexPath::forRow(0, 1)));
    auto *article = qobject_cast<themes::EventArticleScreen *>(_nav->topViewController());
    ASSERT_TRUE(article);
    EXPECT_EQ(article->themeId(), id);
    EXPECT_EQ(article->title(), "驱动事件");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !article->html().isEmpty(); }, kWaitMs));
    // The article loads its headline over HTTP by id.
    EXPECT_EQ(gateway().requests().last().path, "/main/infos/topInfos/" + id);
    const auto headline = foundation::mapModel<headlines::HeadlineRecord>(gateway().headlines().headline(id));
    ASSERT_TRUE(headline);
    // The gateway's own headline for that id supplies the escaped title to look for.
    EXPECT_TRUE(article->html().contains(headline->title.toHtmlEscaped()));
    _window->layoutIfNeeded();
    // The loading view can outlast the HTML; up to 20 seconds are allowed before the screenshot.
    EXPECT_TRUE(qmtest::waitFor([&] { return article->loadingView() == nullptr; }, 20000));
    qmtest::saveScreenshot(_window.get(), "theme_driven_event_article");
}

TEST_P(ThemeDetailScreenTest, GoingAwayCancelsAndReleasingLetsGoOfTheHolder)
{
    QPointer<themes::ThemeScreen> screen = open();
    ASSERT_TRUE(loaded(screen));
    // A weak pointer, so holding it keeps nothing alive.
    const std::weak_ptr<themes::ThemeDetailViewModel> holder = screen->viewModel();
    gateway().clearLog();
    // Covering the screen makes it cancel the ids it uses.
    _nav->pushViewController(new ui::ViewController(), false);
    // What it asked and still owns; it never asked 27.
    EXPECT_EQ(framesAfter(4), (QStringList{"/cancel?qid=21", "/cancel?qid=22", "/cancel?qid=30", "/cancel?qid=43"}));
    // While covered, it holds no subscriptions.
    EXPECT_FALSE(screen->hasSubscriptions());
    const qsizetype rows = screen->tableView()->numberOfRowsInSection(0);
    _nav->popViewControllerAnimated(false);
    EXPECT_TRUE(screen->hasSubscriptions()) << "coming back binds again";
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), rows) << "and shows the last numbers";

    // Popping the theme screen itself destroys it; once it is gone the weak pointer must have
    // expired too.
    _nav->popViewControllerAnimated(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isNull(); }, kWaitMs));
    EXPECT_TRUE(holder.expired()) << "the holder goes with its screen and chart";
}

TEST_P(ThemeDetailScreenTest, AFingerOnTheChartHoldsTheTableAndScrollingHidesTheCursor)
{
    themes::ThemeScreen *screen = open();
    ASSERT_TRUE(loaded(screen));
    themes::ThemeChartView *chart = screen->powerLineView();
    // A touch that begins on the chart stops the table scrolling until it ends.
    chart->touchTracker()->send(ui::Touch::Phase::Began, QPointF(100, 100));
    EXPECT_FALSE(screen->tableView()->isScrollEnabled());
    chart->touchTracker()->send(ui::Touch::Phase::Moved, QPointF(120, 100));
    EXPECT_FALSE(screen->tableView()->isScrollEnabled());
    chart->touchTracker()->send(ui::Touch::Phase::Ended, QPointF(120, 100));
    // Ending the touch gives scrolling back but leaves the cursor shown.
    EXPECT_TRUE(screen->tableView()->isScrollEnabled());
    ASSERT_TRUE(chart->cursorIsShow());
    // Any scroll of the table hides the cursor.
    screen->tableView()->setContentOffset(QPointF(0, 40));
    EXPECT_FALSE(chart->cursorIsShow());
}

// What a theme screen shows of its theme on Friday, `back` weekdays before the gateway's
// today: the day's capital and index close in its holder, the same in its chart's panes,
// and member stocks of its own block in its rows.
void expectShowsTheme(const gateway::Gateway &gateway, themes::ThemeScreen *screen, const QString &code, const QString &name,
                      int back)
{
    SCOPED_TRACE(name.toStdString());
    // back counts weekdays before the gateway's today, so a gateway on Friday checks back 0 and
    // one on the following Monday back 1.
    const gateway::ThemeDetailRoutes &routes = gateway.themeDetail();
    const std::shared_ptr<themes::ThemeDetailViewModel> holder = screen->viewModel();
    ASSERT_TRUE(holder);
    const QString friday = kFriday.toString("yyyy-MM-dd");
    EXPECT_EQ(holder->mapCapitalData().size(), 50);
    // A default of -1 makes a missing Friday fail rather than match.
    EXPECT_EQ(holder->mapCapitalData().value(friday, -1), gateway::ThemeDetailRoutes::capitalOf(name, back));
    // K-line keys are looked up through dayKeyOfDate, not built here.
    const QJsonArray fridayRow = holder->mapKlineData().value(holder->dayKeyOfDate(kFriday));
    EXPECT_EQ(fridayRow.at(4).toDouble(), routes.indexClose(code, back));

    themes::ThemeChartView *chart = screen->powerLineView();
    // Bar 49 is the last of the fifty, Friday's.
    EXPECT_EQ(chart->techLineView()->getGroupDataAtIndex(49), gateway::ThemeDetailRoutes::capitalOf(name, back));
    ASSERT_EQ(chart->layout().indexDrawDataSource().size(), 50);
    // The chart's drawn index series ends on the same close as the holder's Friday row.
    EXPECT_EQ(chart->layout().indexDrawDataSource().last().at(4).toDouble(), routes.indexClose(code, back));

    // The gateway's sector for the code; every shown row must be one of its members.
    const gateway::Sector *block = gateway::MarketBlocks::findSector(code);
    ASSERT_TRUE(block);
    ASSERT_EQ(screen->dataSource().size(), 6);
    for (const QVariant &row : screen->dataSource()) {
        const QString member = row.value<core::realtime::StockQuoteRecord>().Obj();
        EXPECT_TRUE(block->members.contains(member)) << member.toStdString();
    }
}

TEST_P(ThemeDetailScreenTest, TwoThemeScreensEachShowTheirOwnThemeAndClosingTheTopLeavesTheOther)
{
    const QString otherCode = QStringLiteral("B$993003");
    const QString otherName = QStringLiteral("储能");
    gateway::ThemeDetailRoutes &routes = gateway().themeDetail();
    // The numbers must differ between the two themes and between Friday and Monday, or a mix-up
    // would pass unseen.
    for (int back : {0, 1}) {
        ASSERT_NE(gateway::ThemeDetailRoutes::capitalOf(kName, back), gateway::ThemeDetailRoutes::capitalOf(otherName, back));
        ASSERT_NE(routes.indexClose(kCode, back), routes.indexClose(otherCode, back));
    }
    ASSERT_NE(gateway::ThemeDetailRoutes::capitalOf(kName, 0), gateway::ThemeDetailRoutes::capitalOf(kName, 1));
    ASSERT_NE(routes.indexClose(kCode, 0), routes.indexClose(kCode, 1));

    themes::ThemeScreen *below = open();
    ASSERT_TRUE(loaded(below));
    ASSERT_NO_FATAL_FAILURE(expectShowsTheme(gateway(), below, kCode, kName, 0));
    // Snapshots of the lower screen's data and chart, compared after the top screen has come and
    // gone.
    const QMap<QString, qint64> capital = below->viewModel()->mapCapitalData();
    const QMap<QString, QJsonArray> kline = below->viewModel()->mapKlineData();
    const QList<core::models::InfluenceRecord> power = below->viewModel()->powerDataSource();
    const QStringList indexScale = below->powerLineView()->indexScaleTexts();
    const QStringList capitalScale = below->powerLineView()->capitalScaleTexts();
    const QList<qint64> capitalBars = below->powerLineView()->techLineView()->groupCapitalDatas();

    QPointer<themes::ThemeScreen> top = new themes::ThemeScreen();
    top->setSCode(otherCode);
    top->setSName(otherName);
    _nav->pushViewController(top, false);
    ASSERT_TRUE(loaded(top));
    ASSERT_NO_FATAL_FAILURE(expectShowsTheme(gateway(), top, otherCode, otherName, 0));
    // Each screen has a holder of its own.
    EXPECT_NE(top->viewModel(), below->viewModel());
    EXPECT_EQ(below->viewModel()->mapCapitalData(), capital) << "the top screen's requests leave the lower one's maps";
    EXPECT_EQ(below->viewModel()->mapKlineData(), kline);

    _nav->popViewControllerAnimated(false);
    // Waits until the top screen is destroyed, so its teardown has run before the checks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return top.isNull(); }, kWaitMs));
    EXPECT_EQ(below->viewModel()->mapCapitalData(), capital);
    EXPECT_EQ(below->viewModel()->mapKlineData(), kline);
    EXPECT_EQ(below->viewModel()->powerDataSource().size(), power.size());
    EXPECT_EQ(below->powerLineView()->indexScaleTexts(), indexScale);
    EXPECT_EQ(below->powerLineView()->capitalScaleTexts(), capitalScale);
    EXPECT_EQ(below->powerLineView()->techLineView()->groupCapitalDatas(), capitalBars);
    ASSERT_NO_FATAL_FAILURE(expectShowsTheme(gateway(), below, kCode, kName, 0));

    // It keeps refreshing: a pull-down on the next trading day brings its new numbers.
    gateway().setNow(QDateTime(kFriday.addDays(3), QTime(10, 0), kZone));
    gateway().clearLog();
    // The pull-down asks everything again; the wait ends when the last bar, the last close and the
    // rows show Monday's numbers.
    below->tableView()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return below->capitalDataSource().size() == 50
                && below->powerLineView()->techLineView()->getGroupDataAtIndex(49)
                       == gateway::ThemeDetailRoutes::capitalOf(kName, 1)
                && !below->powerLineView()->layout().indexDrawDataSource().isEmpty()
                && below->powerLineView()->layout().indexDrawDataSource().last().at(4).toDouble()
                       == routes.indexClose(kCode, 1)
                && below->tableView()->numberOfRowsInSection(0) == 6;
        },
        kWaitMs));
    ASSERT_NO_FATAL_FAILURE(expectShowsTheme(gateway(), below, kCode, kName, 1));
    // Monday's key now stands in the map.
    EXPECT_TRUE(below->viewModel()->mapCapitalData().contains(kFriday.addDays(3).toString("yyyy-MM-dd")));
}

TEST_P(ThemeDetailScreenTest, CapitalFlowThatNamesNoBlockIsDrawn)
{
    // Market servers send block statistics without the block's code.
    gateway().setCodelessOutputs(true);
    themes::ThemeScreen *screen = open();
    // The message gives the count of capital rows kept if loading times out.
    EXPECT_TRUE(loaded(screen)) << "capital rows kept: " << screen->capitalDataSource().size();
    ASSERT_NO_FATAL_FAILURE(expectShowsTheme(gateway(), screen, kCode, kName, 0));
    EXPECT_NE(screen->powerLineView()->capitalScaleTexts().first(), "--%");
    _window->layoutIfNeeded();
    qmtest::saveScreenshot(_window.get(), "theme_detail_codeless_capital");
}

TEST_P(ThemeDetailScreenTest, CapitalFlowNamingAnotherBlockIsDropped)
{
    // The theme's own rows, named for another block.
    const QJsonObject ownRows = gateway().answerMarket(
        "/blockstat?gql=block=" + kFolder + kName + "&cfdays=50&field=ZiJinLiuXiang&qid=43").value_or(QJsonObject());
    QJsonObject stats = ownRows.value("RepDataTongJiApp").toArray().at(0).toObject();
    ASSERT_EQ(stats.value("ZiJinLiuXiang").toArray().size(), 50);
    // Only Obj changes: the fifty rows stay this theme's own.
    stats.insert("Obj", QStringLiteral("B$993003"));
    QJsonObject named = ownRows;
    named.insert("RepDataTongJiApp", QJsonArray{stats});
    // The next statistics answer is this altered one.
    gateway().setNextMarketData("/blockstat", named);
    int answers = 0;
    // Counts capital answers handed to any owner, so the wait below knows the altered reply has
    // arrived.
    const qmtest::ScopedSubscription watch = core::realtime::MarketDataStore::shareManager()
                                                 .callBackCapitalDataAmong(core::realtime::MarketDataStore::anyOwner)
                                                 .subscribe([&](const QJsonObject &) { ++answers; });
    themes::ThemeScreen *screen = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers == 1 && screen->tableView()->numberOfRowsInSection(0) == 6; },
                                kWaitMs));
    // The round trip lets any further frames arrive before the checks.
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(screen->capitalDataSource().isEmpty());
    EXPECT_TRUE(screen->viewModel()->mapCapitalData().isEmpty());
    // The last bar reads 0, as nothing was drawn.
    EXPECT_EQ(screen->powerLineView()->techLineView()->getGroupDataAtIndex(49), 0);
}

TEST_P(ThemeDetailScreenTest, CapitalOfTheThemeBelowStillOnItsWayIsNotShownByTheOneAbove)
{
    const QString otherCode = QStringLiteral("B$993003");
    const QString otherName = QStringLiteral("储能");
    ASSERT_NE(gateway::ThemeDetailRoutes::capitalOf(kName, 0), gateway::ThemeDetailRoutes::capitalOf(otherName, 0));
    themes::ThemeScreen *below = open();
    ASSERT_TRUE(loaded(below));

    // The screen below asks for its capital flow again and, before the answer comes, another
    // theme opens over it and takes id 43: that answer reaches the new owner first.
    gateway().clearLog();
    // The lower screen owns this request, sent before the top screen exists.
    below->viewModel()->getCapitalWithName(kName, below);
    QPointer<themes::ThemeScreen> top = new themes::ThemeScreen();
    top->setSCode(otherCode);
    top->setSName(otherName);
    // The top screen's own capital request goes out after it with the same id.
    _nav->pushViewController(top, false);
    // What the new screen's chart would draw (its holder's map) each time an answer of id 43
    // has been handed out.
    const QString friday = kFriday.toString("yyyy-MM-dd");
    QList<qint64> drawn;
    // After each id-43 answer, records the Friday value in the top screen's map, 0 when the key is
    // missing.
    const qmtest::ScopedSubscription watch = core::realtime::MarketDataStore::shareManager()
                                                 .callBackCapitalDataAmong(core::realtime::MarketDataStore::anyOwner)
                                                 .subscribe([&](const QJsonObject &) {
                                                     drawn.append(top->viewModel()->mapCapitalData().value(friday, 0));
                                                 });
    const QString belowAsks = "/blockstat?gql=block=" + kFolder + kName + "&cfdays=50&field=ZiJinLiuXiang&qid=43";
    const QString topAsks = "/blockstat?gql=block=" + kFolder + otherName + "&cfdays=50&field=ZiJinLiuXiang&qid=43";
    ASSERT_TRUE(loaded(top));
    ASSERT_TRUE(roundTrip());
    const QStringList frames = gateway().wsFrames();
    ASSERT_GE(frames.indexOf(belowAsks), 0);
    // The frame order confirms the lower screen asked first.
    ASSERT_LT(frames.indexOf(belowAsks), frames.indexOf(topAsks)) << frames.join('\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(expectShowsTheme(gateway(), top, otherCode, otherName, 0));
    // None of the recorded values is the lower theme's Friday capital.
    EXPECT_FALSE(drawn.contains(gateway::ThemeDetailRoutes::capitalOf(kName, 0)))
        << "the theme below's flow was drawn before the screen's own came";
    QList<qint64> kept;
    QList<qint64> own;
    // kept is in list order; prepending capitalOf with the count so far builds the same order,
    // e.g. after two rows own is [capitalOf(other, 1), capitalOf(other, 0)], and after fifty it
    // starts with back 49 and ends with today.
    for (const QJsonObject &row : top->capitalDataSource()) {
        kept.append(row.value("ZiJinJingE").toVariant().toLongLong());
        own.prepend(gateway::ThemeDetailRoutes::capitalOf(otherName, int(own.size())));
    }
    EXPECT_EQ(kept, own) << "the capital list the screen keeps is its own theme's";
}

TEST_P(ThemeDetailScreenTest, MemberQuotesOfTheThemeBelowStillOnItsWayAreNotShownByTheOneAbove)
{
    const QString otherCode = QStringLiteral("B$993003");
    const QString otherName = QStringLiteral("储能");
    const gateway::Sector *otherBlock = gateway::MarketBlocks::findSector(otherCode);
    ASSERT_TRUE(otherBlock);
    themes::ThemeScreen *below = open();
    ASSERT_TRUE(loaded(below));
    QStringList belowShows;
    for (const QVariant &row : below->dataSource())
        belowShows.append(row.value<core::realtime::StockQuoteRecord>().Obj());
    // At least one of the lower screen's codes lies outside the other block, or the check below
    // could not tell the themes apart.
    ASSERT_FALSE(std::all_of(belowShows.cbegin(), belowShows.cend(),
                             [&](const QString &code) { return otherBlock->members.contains(code); }))
        << "the two themes' quotes must tell apart";

    // Another theme opens over it. The gateway pushes the standing member quotes (id 22, the
    // theme below's) once it has answered the new screen's member list (id 21) and before it
    // reads the end of the old request: that push reaches the client after the new screen
    // took id 22.
    const QString topMembers = "/block/obj?gql=block=" + kFolder + otherName + "&qid=21";
    bool membersRead = false;
    bool pushed = false;
    // The connection lives only as long as this context, so it ends with the case.
    QObject context;
    // The flag is set on the top screen's member request; the next frame, whatever it is, triggers
    // one tick, and pushed keeps it to one.
    QObject::connect(&gateway(), &gateway::Gateway::wsFrameReceived, &context, [&](const QString &frame) {
        if (frame == topMembers) {
            membersRead = true;
        } else if (membersRead && !pushed) {
            pushed = true;
            gateway().tick();
        }
    });
    gateway().clearLog();
    QPointer<themes::ThemeScreen> top = new themes::ThemeScreen();
    top->setSCode(otherCode);
    top->setSName(otherName);
    _nav->pushViewController(top, false);
    // The codes the new screen lists each time an answer of id 22 has been handed out.
    QList<QStringList> shown;
    const qmtest::ScopedSubscription watch = core::realtime::MarketDataStore::shareManager()
                                                 .callBackBlockStockDetailAmong(core::realtime::MarketDataStore::anyOwner)
                                                 .subscribe([&](const core::realtime::MarketReplyRecord &) {
                                                     QStringList codes;
                                                     for (const QVariant &row : top->dataSource())
                                                         codes.append(row.value<core::realtime::StockQuoteRecord>().Obj());
                                                     shown.append(codes);
                                                 });
    // loaded needs the top screen's six rows, so by then its own member quotes have come.
    ASSERT_TRUE(loaded(top));
    ASSERT_TRUE(roundTrip());
    // The push did happen, so the recorded lists cover it.
    ASSERT_TRUE(pushed);
    const QStringList frames = gateway().wsFrames();
    // The member request went out before the cancel of 22, the order the push was timed against.
    ASSERT_LT(frames.indexOf(topMembers), frames.indexOf("/cancel?qid=22")) << frames.join('\n').toStdString();
    for (const QStringList &codes : shown) {
        EXPECT_TRUE(std::all_of(codes.cbegin(), codes.cend(), [&](const QString &code) { return otherBlock->members.contains(code); }))
            << "the theme below's members were listed: " << codes.join(',').toStdString();
    }
    ASSERT_EQ(top->dataSource().size(), 6);
    for (const QVariant &row : top->dataSource())
        EXPECT_TRUE(otherBlock->members.contains(row.value<core::realtime::StockQuoteRecord>().Obj()));
}

// A driven event's article whose picture host refuses: the picture leaves no box, and the
// title stands at the top of the page.
class EventArticlePageTest : public qmtest::MarketClientTest {
protected:
    void SetUp() override
    {
        MarketClientTest::SetUp();
        qmres::init();
    }
    // Runs the script and waits for its callback; nullopt when kWaitMs passes without one.
    std::optional<QVariant> evaluate(ui::WebView *view, const QString &script)
    {
        std::optional<QVariant> result;
        view->evaluateJavaScript(script, [&](const QVariant &value) { result = value; });
        if (!QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs))
            return std::nullopt;
        return result;
    }
};

TEST_F(EventArticlePageTest, APictureThatFailsToLoadLeavesNoBoxAboveTheTitle)
{
    QJsonObject headline;
    // The first headline of any day that has a picture key.
    for (const QJsonArray &day : gateway().headlines().days()) {
        for (const QJsonValue &h : day) {
            if (headline.isEmpty() && !h.toObject().value("imgKey").toString().isEmpty())
                headline = h.toObject();
        }
    }
    ASSERT_FALSE(headline.isEmpty());
    QString refusedBase;
    {
        // Listening takes a free local port; once probe goes at the end of the block, that port
        // refuses connections.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        refusedBase = QStringLiteral("http://127.0.0.1:%1/img").arg(probe.serverPort());
    } // nothing listens there any more
    // The image base is pointed at the refusing port, and the guard unsets it however the case
    // ends.
    qputenv("QUILLMERE_IMAGE_BASE", refusedBase.toUtf8());
    const auto restore = qScopeGuard([] { qunsetenv("QUILLMERE_IMAGE_BASE"); });

    auto *article = new themes::EventArticleScreen();
    article->setThemeId(headline.value("_id").toString());
    show(article);
    // A QPointer, so the waits stop reading the screen if it is destroyed.
    const QPointer<themes::EventArticleScreen> shown(article);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown && !shown->html().isEmpty(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown && shown->loadingView() == nullptr; }, 30000));
    ui::WebView *web = article->webView();
    // Waits until every image is complete, which includes those that failed to load.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto done = evaluate(web, QStringLiteral(
                "Array.prototype.every.call(document.images, function (i) { return i.complete; })"));
            return done.has_value() && done->toBool();
        },
        30000));
    // -1 when the page has no image at all, so a missing picture does not pass as a zero-height
    // one.
    const auto pictureHeight = evaluate(web, QStringLiteral(
        "(function (i) { return i ? Math.round(i.getBoundingClientRect().height) : -1; })(document.images[0])"));
    const auto titleTop = evaluate(web, QStringLiteral("Math.round(document.querySelector('h1').getBoundingClientRect().top)"));
    ASSERT_TRUE(pictureHeight.has_value() && titleTop.has_value());
    EXPECT_EQ(pictureHeight->toInt(), 0);
    // The title starts within 40 pixels of the top, so no box stands above it.
    EXPECT_LT(titleTop->toInt(), 40);
    // A 30-pixel band from the title's top; ink there means the title was painted.
    const QRect titleBand(0, titleTop->toInt(), web->width(), 30);
    EXPECT_TRUE(QTest::qWaitFor([&] { return qmtest::shownColours(web, titleBand).inkPixels > 0; }, 30000));
    qmtest::saveScreenshot(_window.get(), "theme_driven_event_article_picture_host_refusing");
}

INSTANTIATE_TEST_SUITE_P(Zones, ThemeDetailScreenTest, ::testing::ValuesIn(qmtest::kMarketTestZones), qmtest::zoneTestName);

} // namespace
