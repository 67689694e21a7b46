// The headline influence screen against the gateway, offscreen: mode 0 (the columns,
// today's value and the pie page with its legend), mode 1 (related themes with quotes,
// influence and following) and mode 2 (related stocks), and the live quotes held only
// while the screen is on view.
#include "Classes/Component/SegmentButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/RequestQueue.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Themes/FollowedThemeStore.h"
#include "Classes/Themes/HeadlineInfluenceScreen.h"
#include "Classes/Themes/InfluenceColumnsView.h"
#include "Classes/Themes/PieLegendRowView.h"
#include "Classes/Themes/RelatedThemeCell.h"
#include "Classes/WatchList/StockListCell.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/Classes/Themes/InfluenceTestPaths.h"
#include "tests/support/MarketClientTest.h"
#include "tests/support/Settle.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Waits.h"
#include "tools/gateway/FavorThemes.h"
#include "tools/gateway/HeadlineRoutes.h"
#include "tools/gateway/InfluenceRoutes.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/SearchRoutes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>

namespace {

using qmtest::kWaitMs;
const QColor kBlue(90, 150, 255);
const QColor kGrey(160, 160, 160);
const QString kFollowPath = QStringLiteral("/main/users/favorTheme");
using qmtest::countsPath;
using qmtest::kEffectsPath;
using qmtest::kStockQuotes;
using qmtest::kThemeQuotes;

class HeadlineInfluenceScreenTest : public qmtest::MarketClientTest {
protected:
    void SetUp() override
    {
        MarketClientTest::SetUp();
        _tz = qgetenv("TZ");
        qputenv("TZ", "Asia/Shanghai");
        tzset();
        foundation::Clock::setNow(QDateTime(QDate(2024, 5, 6), QTime(10, 0), QTimeZone(8 * 3600)));
        qmres::init();
        core::storage::DatabaseStore::resetShared();
        themes::FollowedThemeStore::resetShared();
        core::baseui::ScreenFactory::shared().setThemeDetailMaker([this](const QString &name, const QString &code) {
            _opened.append("theme " + name + ' ' + code);
            return new ui::ViewController();
        });
        core::baseui::ScreenFactory::shared().setStockDetailMaker([this](const QString &name, const QString &code, core::baseui::MarketType) {
            _opened.append("stock " + name + ' ' + code);
            return new ui::ViewController();
        });
    }
    void TearDown() override
    {
        _window.reset();
        core::baseui::ScreenFactory::shared().setThemeDetailMaker({});
        core::baseui::ScreenFactory::shared().setStockDetailMaker({});
        themes::FollowedThemeStore::resetShared();
        core::storage::SettingsStore::removeLoginToken();
        core::storage::DatabaseStore::resetShared();
        foundation::Clock::setNow(std::nullopt);
        if (_tz.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", _tz);
        tzset();
        MarketClientTest::TearDown();
    }

    themes::HeadlineInfluenceScreen *open(core::baseui::HeadlinePowerType type, const QJsonArray &rows = {}, std::optional<double> effect = std::nullopt,
                             const QString &id = QStringLiteral("t00n0"))
    {
        auto *screen = new themes::HeadlineInfluenceScreen();
        screen->newsId = id;
        screen->headlineTitle = QStringLiteral("第1天的第1条头条：市场关注新动向");
        screen->powerType = type;
        screen->effectSum = effect;
        screen->dataSource = rows;
        _nav = show(new ui::ViewController());
        _nav->pushViewController(screen, false);
        return screen;
    }

    void tap(ui::View *view)
    {
        ASSERT_NE(view, nullptr);
        qmtest::tap(view);
    }

    QStringList asked(const QString &path)
    {
        QStringList out;
        for (const gateway::LoggedRequest &r : gateway().requests()) {
            if (r.path == path)
                out.append(r.path + QLatin1Char('?') + r.query.toString(QUrl::FullyDecoded));
        }
        return out;
    }

    // Every request made so far has been answered.
    static bool idle()
    {
        const core::network::RequestQueue &queue = core::network::HttpClient::shareRequest().requestQueue();
        return queue.inFlightCount() == 0 && queue.waitingCount() == 0;
    }
    static themes::RelatedThemeCell *themeCell(themes::HeadlineInfluenceScreen *screen, int row)
    {
        return qobject_cast<themes::RelatedThemeCell *>(
            screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
    static watchlist::StockListCell *stockCell(themes::HeadlineInfluenceScreen *screen, int row)
    {
        return qobject_cast<watchlist::StockListCell *>(screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
    static QStringList barTitles(component::SegmentedBarView *bar)
    {
        QStringList out;
        for (component::SegmentButton *button : bar->buttons())
            out.append(button->titleLabel()->text());
        return out;
    }

    // Three quoted concept themes, the last without an iCode.
    static QJsonArray quotedThemes()
    {
        return {gateway::InfluenceRoutes::quotedTheme(0), gateway::InfluenceRoutes::quotedTheme(1),
                gateway::InfluenceRoutes::quotedTheme(2, false)};
    }

    // Waits until the client has sent `frame` as the last frame so far, then returns
    // every frame since the last clearLog().
    QStringList framesUpTo(const QString &sentinel)
    {
        core::realtime::MarketDataStore::shareManager().sendData(sentinel);
        EXPECT_TRUE(waitForFrame(sentinel));
        QStringList frames = gateway().wsFrames();
        frames.removeAll(sentinel);
        return frames;
    }

    QByteArray _tz;
    QStringList _opened;
    ui::NavigationController *_nav = nullptr;
};

TEST_F(HeadlineInfluenceScreenTest, WebInfluenceShowsTheSeriesTodayAndThePieWithItsLegend)
{
    themes::HeadlineInfluenceScreen *screen = open(core::baseui::HeadlinePowerType::WebWideInfluence, {}, 0.0123);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->powerColumnarView() && screen->powerColumnarView()->dataSource().size() == 30
                                                 && screen->legendRows().size() == 6; }, kWaitMs));
    EXPECT_EQ(asked(kEffectsPath), QStringList{kEffectsPath + "?count=30&rid=t00n0"});
    EXPECT_EQ(gateway().influence().askedRids(), QStringList{"t00n0"});
    EXPECT_EQ(screen->influenceLabel()->text(), "今日影响力数值1.23000002%");
    EXPECT_EQ(screen->titleLabel()->text(), "第1天的第1条头条：市场关注新动向");
    EXPECT_EQ(screen->numberOfSectionsInTableView(screen->tableView()), 0);
    EXPECT_EQ(barTitles(screen->segmentView()), (QStringList{"全网影响力", "影响力分布图"}));
    EXPECT_EQ(screen->powerColumnarView()->powerNameLabel()->text(), "影响力");

    const qreal w = screen->view()->bounds().width();
    const float h0 = float(w) / 3.0f * 2.0f + 202.0f;
    EXPECT_EQ(screen->powerColumnarView()->frame(), QRectF(0, 120, w, double(h0 - 122.0f)));
    EXPECT_DOUBLE_EQ(screen->influenceLabel()->frame().y(), screen->powerColumnarView()->frame().bottom());

    // Six counts: three lines of two, below the pie, each with its slice's colour.
    const float b = float(w) / 3.0f;
    const QJsonArray counts = gateway().influence().sourceTypesOf("t00n0");
    const QList<themes::PieLegendRowView *> rows = screen->legendRows();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows.at(i)->frame(), QRectF((i % 2) * w / 2, 2 * double(b) + (i / 2) * 40 + 50, w / 2, 20));
        EXPECT_EQ(rows.at(i)->nameLabel()->text(), counts.at(i)["name"].toString());
        EXPECT_EQ(rows.at(i)->numberLabel()->text(), counts.at(i)["count"].toString());
        EXPECT_EQ(rows.at(i)->colorIndicator()->backgroundColor(), themes::HeadlineInfluenceScreen::palette().at(i));
        // Rows that lie past the pie page still show.
        EXPECT_LE(rows.at(i)->frame().bottom(), screen->pieChartBackView()->frame().height());
    }
    EXPECT_EQ(rows.first()->nameLabel()->text(), "微博");
    ASSERT_EQ(screen->pieChartView()->slices().size(), 6);
    double sum = 0;
    for (const QJsonValue &row : counts)
        sum += row["count"].toString().toDouble();
    EXPECT_NEAR(screen->pieChartView()->slices().at(0).spanDegrees, counts.at(0)["count"].toString().toDouble() / sum * 360,
                1e-9);
    EXPECT_DOUBLE_EQ(screen->pieChartView()->pieRadius(), double(b));
    EXPECT_EQ(screen->pieChartView()->pieCenter(), QPointF(w / 2, double(b) + 25));
    qmtest::saveScreenshot(_window.get(), "headline_power_mode0_columns");

    // A reload with four counts refills rows 0-3 and leaves 4 and 5 as they were.
    const QString fifth = rows.at(4)->nameLabel()->text();
    gateway().setNextReply(countsPath("t00n0"), 200, "application/json",
                           R"({"payload":[{"name":"甲","count":"1"},{"name":"乙","count":"1"},)"
                           R"({"name":"丙","count":"1"},{"name":"丁","count":"1"}]})");
    screen->loadDataSource();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows.at(0)->nameLabel()->text() == "甲"; }, kWaitMs));
    EXPECT_EQ(screen->legendRows().size(), 6);
    EXPECT_EQ(rows.at(3)->nameLabel()->text(), "丁");
    EXPECT_EQ(rows.at(3)->percentLabel()->text(), "25.00%");
    EXPECT_EQ(rows.at(4)->nameLabel()->text(), fifth);
    EXPECT_EQ(screen->pieChartView()->slices().size(), 4);
}

TEST_F(HeadlineInfluenceScreenTest, PageBarSwitchesBetweenColumnsAndPie)
{
    themes::HeadlineInfluenceScreen *screen = open(core::baseui::HeadlinePowerType::WebWideInfluence);
    EXPECT_EQ(screen->influenceLabel()->text(), "今日影响力数值0.00000000%");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->legendRows().size() == 6; }, kWaitMs));
    component::SegmentedBarView *bar = screen->segmentView();
    const auto buttons = bar->buttons();
    EXPECT_TRUE(screen->pieChartBackView()->isHidden());
    EXPECT_EQ(buttons.at(0)->titleLabel()->textColor(), kBlue);

    tap(buttons.at(1));
    EXPECT_EQ(bar->selectedIndex(), 1);
    EXPECT_FALSE(screen->pieChartBackView()->isHidden());
    EXPECT_TRUE(screen->powerColumnarView()->isHidden());
    EXPECT_TRUE(screen->influenceLabel()->isHidden());
    EXPECT_EQ(buttons.at(1)->titleLabel()->textColor(), kBlue);
    EXPECT_TRUE(buttons.at(1)->titleLabel()->font().bold());
    EXPECT_EQ(buttons.at(0)->titleLabel()->textColor(), kGrey);
    EXPECT_FALSE(buttons.at(0)->titleLabel()->font().bold());
    qmtest::saveScreenshot(_window.get(), "headline_power_mode0_pie");

    // The selected title does nothing.
    tap(buttons.at(1));
    EXPECT_FALSE(screen->pieChartBackView()->isHidden());
    tap(buttons.at(0));
    EXPECT_TRUE(screen->pieChartBackView()->isHidden());
    EXPECT_FALSE(screen->powerColumnarView()->isHidden());
    EXPECT_FALSE(screen->influenceLabel()->isHidden());
}

TEST_F(HeadlineInfluenceScreenTest, WebInfluenceWithoutDataLeavesTheChartsEmpty)
{
    gateway().influence().setPayloadMissing(true);
    gateway().setNextReply(kEffectsPath, 500, "application/json", R"({"message":"serverError"})");
    themes::HeadlineInfluenceScreen *screen = open(core::baseui::HeadlinePowerType::WebWideInfluence);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gateway().requests().size() >= 2; }, kWaitMs));
    // Both replies have been read and handled: nothing came of them.
    ASSERT_TRUE(qmtest::settleHttp());
    EXPECT_TRUE(screen->legendRows().isEmpty());
    EXPECT_TRUE(screen->powerColumnarView()->dataSource().isEmpty());
    EXPECT_TRUE(screen->pieChartView()->slices().isEmpty());
    EXPECT_EQ(screen->powerColumnarView()->powerAxisLabels().first()->text(), "--");
}

TEST_F(HeadlineInfluenceScreenTest, AnInfluenceReplyWithoutAPayloadListEmptiesTheColumnsAndThePie)
{
    themes::HeadlineInfluenceScreen *screen = open(core::baseui::HeadlinePowerType::WebWideInfluence);
    const auto filled = [&] {
        return screen->powerColumnarView()->dataSource().size() == 30 && screen->pieChartView()->slices().size() == 6;
    };
    ASSERT_TRUE(QTest::qWaitFor(filled, kWaitMs));
    ASSERT_EQ(screen->legendRows().size(), 6);
    const QString firstSlice = screen->legendRows().first()->nameLabel()->text();

    const struct {
        const char *name;
        const char *reply; // of the series; the counts' too unless the gateway leaves "payload" out
        bool gatewayLeavesPayloadOut;
    } cases[] = {
        {"no payload", R"({"message":"ok"})", true},
        {"a null payload", R"({"message":"ok","payload":null})", false},
        {"a payload that is no list", R"({"message":"ok","payload":{"count":"1"}})", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        gateway().setNextReply(kEffectsPath, 200, "application/json", c.reply);
        gateway().influence().setPayloadMissing(c.gatewayLeavesPayloadOut);
        if (!c.gatewayLeavesPayloadOut)
            gateway().setNextReply(countsPath("t00n0"), 200, "application/json", c.reply);
        screen->loadDataSource();
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->powerColumnarView()->dataSource().isEmpty()
                                                 && screen->pieChartView()->slices().isEmpty(); }, kWaitMs));
        EXPECT_EQ(screen->powerColumnarView()->powerAxisLabels().first()->text(), "10.00%") << "an empty series' axis";
        EXPECT_TRUE(screen->powerColumnarView()->columnRects().isEmpty());
        // The legend rows stay as they were, as after any shorter list of counts.
        EXPECT_EQ(screen->legendRows().size(), 6);
        EXPECT_EQ(screen->legendRows().first()->nameLabel()->text(), firstSlice);

        // The next full reply fills both again.
        gateway().influence().setPayloadMissing(false);
        screen->loadDataSource();
        ASSERT_TRUE(QTest::qWaitFor(filled, kWaitMs));
    }
    qmtest::saveScreenshot(_window.get(), "headline_power_without_payload");
}

TEST_F(HeadlineInfluenceScreenTest, RelatedThemesShowQuoteInfluenceAndFollowState)
{
    const QJsonArray themes = quotedThemes();
    const QString c0 = themes.at(0)["eCode"].toString();
    const QString c1 = themes.at(1)["eCode"].toString();
    const QString c2 = themes.at(2)["eCode"].toString();
    themes::FollowedThemeStore::shared().getFollowedCodeMap()->insert(themes.at(1)["iCode"].toString(), QString());
    themes::HeadlineInfluenceScreen *screen = open(core::baseui::HeadlinePowerType::RelatedThemes, themes);
    EXPECT_EQ(framesAfter(2).mid(0, 2), (QStringList{"/cancel?qid=25", kThemeQuotes.arg(c0 + ',' + c1 + ',' + c2 + ',')}));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto *cell = themeCell(screen, 0);
        return cell && cell->priceRateLabel()->text() != "--" && cell->influenceLabel()->text() != "--";
    }, kWaitMs));
    EXPECT_EQ(asked(kEffectsPath),
              QStringList{kEffectsPath + "?rids=" + c0 + ".index," + c1 + ".index," + c2 + ".index,"});

    EXPECT_EQ(barTitles(screen->segmentView()), (QStringList{"名称", "全网影响力", "涨幅", "关注"}));
    EXPECT_DOUBLE_EQ(screen->heightForHeaderInSection(screen->tableView(), 0), 30);
    EXPECT_EQ(screen->tableView()->frame(), screen->view()->bounds());
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        themes::RelatedThemeCell *cell = themeCell(screen, row);
        ASSERT_NE(cell, nullptr);
        const QString code = themes.at(row)["eCode"].toString();
        EXPECT_EQ(cell->nameLabel()->text(), themes.at(row)["name"].toString());
        EXPECT_EQ(cell->codeLabel()->text(), code.mid(2));
        EXPECT_EQ(cell->influenceLabel()->text(),
                  QString::asprintf("%0.2f%%", gateway::FavorThemes::effectOf(code + ".index") * 100));
        const core::realtime::StockQuoteRecord quote = screen->viewModel()->codeToModelMap().value(code);
        const float change = quote.ZhangFu().toFloat();
        EXPECT_EQ(cell->priceRateLabel()->text(),
                  change >= 0 ? QString::asprintf("+%0.2f%%", double(change)) : QString::asprintf("%0.2f%%", double(change)));
        EXPECT_EQ(cell->priceRateLabel()->textColor(), change >= 0 ? QColor(255, 0, 0) : QColor(0, 238, 48));
    }
    EXPECT_EQ(themeCell(screen, 0)->addImageName(), "search_add.png");
    EXPECT_EQ(themeCell(screen, 1)->addImageName(), "search_del.png");
    EXPECT_EQ(themeCell(screen, 2)->addImageName(), "search_add.png");
    qmtest::saveScreenshot(_window.get(), "headline_power_mode1");

    tap(themeCell(screen, 1)->nameLabel());
    EXPECT_EQ(_opened, QStringList{"theme " + themes.at(1)["name"].toString() + ' ' + c1});
}

TEST_F(HeadlineInfluenceScreenTest, AChangeOfZeroShowsPlusInRed)
{
    themes::RelatedThemeCell cell;
    cell.setRealTimeChange(QStringLiteral("0.00"), std::nullopt);
    EXPECT_EQ(cell.priceRateLabel()->text(), "+0.00%");
    EXPECT_EQ(cell.priceRateLabel()->textColor(), QColor(255, 0, 0));
    EXPECT_EQ(cell.influenceLabel()->text(), "--");
    cell.setRealTimeChange(QStringLiteral("-1.234"), std::nullopt);
    EXPECT_EQ(cell.priceRateLabel()->text(), "-1.23%");
    EXPECT_EQ(cell.priceRateLabel()->textColor(), QColor(0, 238, 48));
}

TEST_F(HeadlineInfluenceScreenTest, FollowButtonByStateLoginAndReply)
{
    enum class Reply { None, Ok, Other, Error };
    struct Case {
        const char *name;
        bool followed;
        bool loggedIn;
        Reply reply;
        bool changes;
    };
    const Case cases[] = {
        {"not followed, logged out", false, false, Reply::None, true},
        {"followed, logged out", true, false, Reply::None, true},
        {"not followed, logged in, ok", false, true, Reply::Ok, true},
        {"followed, logged in, ok", true, true, Reply::Ok, true},
        {"not followed, logged in, other reply", false, true, Reply::Other, false},
        {"followed, logged in, other reply", true, true, Reply::Other, false},
        {"not followed, logged in, error", false, true, Reply::Error, false},
    };
    const QJsonArray themes = quotedThemes();
    const QString iCode = themes.at(0)["iCode"].toString();
    const QString eCode = themes.at(0)["eCode"].toString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        themes::FollowedThemeStore::resetShared();
        core::storage::DatabaseStore::resetShared();
        core::storage::SettingsStore::removeLoginToken();
        if (c.loggedIn)
            core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
        // A key of another theme keeps the store from loading.
        const auto map = themes::FollowedThemeStore::shared().getFollowedCodeMap();
        map->insert(QStringLiteral("T0"), QString());
        if (c.followed) {
            map->insert(iCode, QString());
            core::models::FollowedThemeRecord entry;
            entry.theme = foundation::mapModel<core::models::ThemeRecord>(themes.at(0)).value();
            core::storage::DatabaseStore::shareManager().savePortfolioThemes(entry);
        }
        if (c.reply == Reply::Other)
            gateway().setNextReply(kFollowPath, 200, "application/json", R"({"message":"fail"})");
        if (c.reply == Reply::Error)
            gateway().setNextReply(kFollowPath, 500, "application/json", R"({"message":"serverError"})");
        themes::HeadlineInfluenceScreen *screen = open(core::baseui::HeadlinePowerType::RelatedThemes, themes);
        ASSERT_TRUE(QTest::qWaitFor([&] { return themeCell(screen, 0) != nullptr; }, kWaitMs));
        const QStringList logBefore = gateway().search().themeFollowLog();
        gateway().clearLog();

        // The follow call is held at the gateway until the test lets its reply go.
        gateway().setHttpHold([](const gateway::Request &r) { return r.path == kFollowPath; });
        tap(themeCell(screen, 0)->addButton());
        const bool nowFollowed = c.changes ? !c.followed : c.followed;
        if (c.loggedIn) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return gateway().heldHttp().size() == 1; }, kWaitMs));
            ASSERT_TRUE(qmtest::runQueuedCalls());
            // Only the server's "ok" changes the row: until it comes nothing has.
            EXPECT_EQ(themeCell(screen, 0)->addImageName(), c.followed ? "search_del.png" : "search_add.png");
            EXPECT_EQ(map->contains(iCode), c.followed);
            gateway().releaseHttp(0);
            // The reply has been read and handled: a change it makes has been made.
            ASSERT_TRUE(qmtest::settleHttp());
            ASSERT_EQ(asked(kFollowPath).size(), 1);
            if (c.reply == Reply::Ok) {
                EXPECT_EQ(gateway().search().themeFollowLog().mid(logBefore.size()),
                          QStringList{(c.followed ? "-" : "+") + eCode});
            }
        } else {
            ASSERT_TRUE(qmtest::settleHttp());
            EXPECT_TRUE(asked(kFollowPath).isEmpty());
            EXPECT_EQ(core::storage::DatabaseStore::shareManager().getPortfolioThemesArray().size(), nowFollowed ? 1 : 0);
        }
        gateway().setHttpHold({});
        EXPECT_EQ(map->contains(iCode), nowFollowed);
        EXPECT_EQ(themes::FollowedThemeStore::shared().getFollowedCodeMap(), map);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return themeCell(screen, 0)->addImageName() == (nowFollowed ? "search_del.png" : "search_add.png");
        }, kWaitMs));

        // The next quote push redraws the row in the same state.
        const auto quotes = screen->viewModel()->codeToModelMap();
        gateway().tick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->viewModel()->codeToModelMap().isSharedWith(quotes); }, kWaitMs));
        EXPECT_EQ(themeCell(screen, 0)->addImageName(), nowFollowed ? "search_del.png" : "search_add.png");
        _window.reset();
    }
}

TEST_F(HeadlineInfluenceScreenTest, AThemeWithoutICodeIsNeverFollowed)
{
    const QJsonArray themes = quotedThemes();
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    const auto map = themes::FollowedThemeStore::shared().getFollowedCodeMap();
    // An empty key, as a null iCode would make, must not read as followed.
    map->insert(QString(), QString());
    themes::HeadlineInfluenceScreen *screen = open(core::baseui::HeadlinePowerType::RelatedThemes, themes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return themeCell(screen, 2) != nullptr; }, kWaitMs));
    EXPECT_EQ(themeCell(screen, 2)->addImageName(), "search_add.png");
    gateway().clearLog();
    tap(themeCell(screen, 2)->addButton());
    core::storage::SettingsStore::removeLoginToken();
    tap(themeCell(screen, 2)->addButton());
    EXPECT_EQ(asked(kFollowPath), QStringList());
    EXPECT_TRUE(core::storage::DatabaseStore::shareManager().getPortfolioThemesArray().isEmpty());
    EXPECT_EQ(map->keys(), QStringList{QString()});
    EXPECT_EQ(themeCell(screen, 2)->addImageName(), "search_add.png");
}

TEST_F(HeadlineInfluenceScreenTest, RelatedThemesWithAnEmptyFollowMapAskTheStoreToLoad)
{
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    gateway().favorThemes().setSeed({gateway::InfluenceRoutes::quotedTheme(0)["eCode"].toString()});
    themes::HeadlineInfluenceScreen *screen = open(core::baseui::HeadlinePowerType::RelatedThemes, quotedThemes());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked(QString::fromLatin1(gateway::FavorThemes::kListPath)).isEmpty(); }, kWaitMs));
    // The rows read the store's new map when drawn.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        screen->tableView()->reloadData();
        return themeCell(screen, 0) && themeCell(screen, 0)->addImageName() == "search_del.png";
    }, kWaitMs));
}

TEST_F(HeadlineInfluenceScreenTest, AGatewayHeadlinesThemesShowTheirQuotes)
{
    // The first headline whose related themes include one without an iCode.
    QJsonArray themes;
    for (const QJsonArray &day : gateway().headlines().days()) {
        for (const QJsonValue headline : day) {
            const QJsonArray list = headline["themes"].toArray();
            for (const QJsonValue theme : list) {
                if (!theme.toObject().contains("iCode"))
                    themes = list;
            }
            if (!themes.isEmpty())
                break;
        }
        if (!themes.isEmpty())
            break;
    }
    ASSERT_EQ(themes.size(), 2);
    themes::HeadlineInfluenceScreen *screen = open(core::baseui::HeadlinePowerType::RelatedThemes, themes);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto *cell = themeCell(screen, 1);
        return cell && cell->priceRateLabel()->text() != "--";
    }, kWaitMs));
    EXPECT_EQ(screen->numberOfRowsInSection(screen->tableView(), 0), 2);
    EXPECT_EQ(themeCell(screen, 1)->nameLabel()->text(), themes.at(1)["name"].toString());
    EXPECT_EQ(themeCell(screen, 1)->addImageName(), "search_add.png");
}

TEST_F(HeadlineInfluenceScreenTest, RelatedStocksKeepTheHeadlineOrder)
{
    const QString second = gateway().market().find("SZ000001")->name;
    const QString first = gateway().market().find("SH600000")->name;
    const QJsonArray stocks = {QJsonObject{{"name", second}, {"eCode", "SZ000001"}},
                               QJsonObject{{"name", first}, {"eCode", "SH600000"}},
                               QJsonObject{{"name", "无报价"}, {"eCode", "SH999999"}}};
    themes::HeadlineInfluenceScreen *screen = open(core::baseui::HeadlinePowerType::RelatedStocks, stocks);
    EXPECT_EQ(framesAfter(2).mid(0, 2), (QStringList{"/cancel?qid=0", kStockQuotes.arg("SZ000001,SH600000,SH999999,")}));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return stockCell(screen, 0) && stockCell(screen, 0)->priceLabel()->text() != "--"
            && stockCell(screen, 1)->priceLabel()->text() != "--";
    }, kWaitMs));
    EXPECT_EQ(barTitles(screen->segmentView()), (QStringList{"名称", "报价", "涨跌幅"}));
    const QStringList names = {second, first, "无报价"};
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(stockCell(screen, row)->nameLabel()->text(), names.at(row));
    // The cell shows the price with two decimals whatever the quote's own text ("35.8").
    EXPECT_EQ(stockCell(screen, 0)->priceLabel()->text(),
              QString::asprintf("%0.2f", screen->viewModel()->codeToModelMap().value("SZ000001").ZuiXinJia().toDouble()));
    EXPECT_EQ(stockCell(screen, 2)->priceLabel()->text(), "--");
    EXPECT_EQ(stockCell(screen, 2)->priceRateLabel()->text(), "--");
    qmtest::saveScreenshot(_window.get(), "headline_power_mode2");

    tap(stockCell(screen, 1)->nameLabel());
    EXPECT_EQ(_opened, QStringList{"stock " + first + " SH600000"});
}

TEST_F(HeadlineInfluenceScreenTest, EmptyListsStillSendTheirRequests)
{
    themes::HeadlineInfluenceScreen *themes = open(core::baseui::HeadlinePowerType::RelatedThemes);
    EXPECT_TRUE(waitForFrame(kThemeQuotes.arg(QString())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked(kEffectsPath).isEmpty(); }, kWaitMs));
    EXPECT_EQ(asked(kEffectsPath), QStringList{kEffectsPath + "?rids="});
    EXPECT_EQ(themes->numberOfSectionsInTableView(themes->tableView()), 1);
    EXPECT_EQ(themes->numberOfRowsInSection(themes->tableView(), 0), 0);

    _window.reset();
    gateway().clearLog();
    themes::HeadlineInfluenceScreen *stocks = open(core::baseui::HeadlinePowerType::RelatedStocks);
    EXPECT_TRUE(waitForFrame(kStockQuotes.arg(QString())));
    EXPECT_EQ(stocks->numberOfRowsInSection(stocks->tableView(), 0), 0);
}

TEST_F(HeadlineInfluenceScreenTest, LeavingCancelsWhatItAskedAndComingBackSendsNothing)
{
    themes::HeadlineInfluenceScreen *screen = open(core::baseui::HeadlinePowerType::RelatedThemes, quotedThemes());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->viewModel()->codeToModelMap().isEmpty(); }, kWaitMs));
    EXPECT_TRUE(screen->holdsSubscriptions());
    gateway().clearLog();
    _nav->pushViewController(new ui::ViewController(), false);
    EXPECT_EQ(framesUpTo("/sentinel?qid=1"), QStringList{"/cancel?qid=25"}) << "the themes' quotes; 0 it never asked";
    EXPECT_FALSE(screen->holdsSubscriptions());

    gateway().clearLog();
    _nav->popViewControllerAnimated(false);
    EXPECT_TRUE(screen->holdsSubscriptions());
    EXPECT_EQ(framesUpTo("/sentinel?qid=2"), QStringList());
}

} // namespace

namespace {

TEST_F(HeadlineInfluenceScreenTest, AScreenWithRowsGoesAwayWithoutAWindow)
{
    auto *screen = new themes::HeadlineInfluenceScreen();
    screen->powerType = core::baseui::HeadlinePowerType::RelatedThemes;
    screen->dataSource = quotedThemes();
    screen->view()->setFrame(0, 0, 375, 603);
    screen->tableView()->setFrame(0, 0, 375, 603);
    screen->tableView()->reloadData();
    ASSERT_NE(themeCell(screen, 0), nullptr);
    // Its cells are deleted with its view, after its own members.
    delete screen;
    EXPECT_TRUE(waitForFrame("/cancel?qid=25"));
}

} // namespace
