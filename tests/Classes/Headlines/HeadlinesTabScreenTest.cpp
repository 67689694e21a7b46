// The headlines tab against the gateway: the first start, the stored copy and the
// fresh first page, loading more at the last day, the pull past day 0, refreshing on
// appearing, the read-out and the drag hint, failed loads and their overlay, a late
// reply of an older load, the influence refresh, each card action's screen, and a card
// swiped up cut at its day page on its way out.
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Network/RequestQueue.h"
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Component/GuidanceView.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Headlines/ArticlePagerScreen.h"
#include "Classes/Headlines/HeadlinesTabScreen.h"
#include "Classes/Headlines/HeadlineCardView.h"
#include "Classes/StockDetail/DocumentReaderScreen.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TransformEffect.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/AppServicesScope.h"
#include "tests/Classes/Headlines/HeadlinesTabWaits.h"
#include "tests/support/AppTest.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/FrameSpills.h"
#include "tests/support/Settle.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Waits.h"
#include "tools/gateway/HeadlineRoutes.h"
#include "tests/support/Taps.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <optional>

namespace {

using qmtest::kWaitMs;
// Requests whose path equals this one are headline pages; asked() sorts the gateway's log by path,
// so list pages and influence requests (kPowerPath) are counted apart.
const QString kListPath = QStringLiteral("/main/infos/appTopInfos");
const QString kPowerPath = QStringLiteral("/influence/effects/topInfo");

// One record for each screen a factory maker was asked to build. role names the maker that ran.
// name and code hold the stock or theme arguments, and power holds the influence screen's
// arguments; the fields a maker does not take stay default.
struct Opened {
    QString role;
    QString name;
    QString code;
    core::baseui::ScreenFactory::HeadlinePower power;
};

// Builds a fresh tab in its own window and shell for each launch, and records every screen the tab
// asks the shared ScreenFactory for. The tests then check what the tab loaded, drew and opened
// through the gateway's request log and _opened.
class HeadlinesTabScreenTest : public qmtest::AppTest {
protected:
    // Shared state is reset first (the influence map, the database) so no headline data from an
    // earlier test leaks in, and only then are the makers installed.
    void SetUp() override
    {
        AppTest::SetUp();
        qmres::init();
        core::storage::DatabaseStore::resetShared();
        headlines::HeadlineStore::shared().powerMap().clear();
        core::baseui::ScreenFactory &screens = core::baseui::ScreenFactory::shared();
        // Each maker hands back an empty ViewController named after its role, so a push really
        // happens while no real detail screen is built.
        const auto named = [](const QString &name) {
            auto *screen = new ui::ViewController();
            screen->setObjectName(name);
            return screen;
        };
        // The makers capture this and append to _opened, which keeps the order of requests;
        // TearDown clears them so the shared factory keeps no lambda that points at a finished
        // fixture.
        screens.setStockDetailMaker([this, named](const QString &name, const QString &code, core::baseui::MarketType) {
            _opened.append({QStringLiteral("stock"), name, code, {}});
            return named(QStringLiteral("stock"));
        });
        screens.setThemeDetailMaker([this, named](const QString &name, const QString &code) {
            _opened.append({QStringLiteral("theme"), name, code, {}});
            return named(QStringLiteral("theme"));
        });
        screens.setHeadlinePowerMaker([this, named](const core::baseui::ScreenFactory::HeadlinePower &power) {
            _opened.append({QStringLiteral("power"), {}, {}, power});
            return named(QStringLiteral("power"));
        });
        screens.setMessageCenterMaker([this, named] {
            _opened.append({QStringLiteral("messages"), {}, {}, {}});
            return named(QStringLiteral("messages"));
        });
        screens.setStockSearchMaker([this, named] {
            _opened.append({QStringLiteral("search"), {}, {}, {}});
            return named(QStringLiteral("search"));
        });
        // Login is replaced: each call is counted, and its completion waits until a test sends on
        // _loginDone. That lets a test check what happens before and after a login ends.
        core::appservices::AppServices services;
        services.login = [this] {
            ++_logins;
            return _loginDone.signal();
        };
        _services.emplace(std::move(services));
        // A window exists even if a test never launches, so TearDown always has one to reset.
        _window = std::make_unique<ui::Window>();
    }
    // The window is reset first, taking the shown tab with it, and then the services scope; the
    // makers are cleared after that, and the shared stores last.
    void TearDown() override
    {
        _window.reset();
        _services.reset();
        // The loop body runs exactly once; the loop only scopes a pointer to the shared factory.
        for (auto *screens = &core::baseui::ScreenFactory::shared(); screens; screens = nullptr) {
            screens->setStockDetailMaker({});
            screens->setThemeDetailMaker({});
            screens->setHeadlinePowerMaker({});
            screens->setMessageCenterMaker({});
            screens->setStockSearchMaker({});
        }
        // A token set by a test (the card actions test logs in) must not make the next test start
        // logged in.
        core::storage::SettingsStore::removeLoginToken();
        headlines::HeadlineStore::shared().powerMap().clear();
        core::storage::DatabaseStore::resetShared();
        AppTest::TearDown();
    }

    // A launch: a new tab in a tab shell, on screen, its first load answered.
    void launch(bool waitForDays = true, headlines::HeadlinesTabScreen *tab = nullptr)
    {
        // Each launch builds a new window, tab, navigation and shell. Settings and files on disk
        // stay from one launch to the next, and the stored copy and drag hint tests depend on
        // that.
        _window = std::make_unique<ui::Window>();
        _tab = tab ? tab : new headlines::HeadlinesTabScreen();
        _nav = new ui::NavigationController(_tab);
        _shell = new ui::TabBarController();
        _shell->setViewControllers({_nav});
        _window->setRootViewController(_shell);
        // With the refresh key removed, the tab's first appearing counts as coming after a launch,
        // and the log is cleared just before showing, so asked() sees only this launch's requests.
        core::storage::SettingsStore::removeValueForKey(core::storage::SettingsStore::kHasRefreshHeadlineKey);
        gateway().clearLog();
        _window->makeKeyAndVisible();
        // A test that passes false can look at the tab before the first reply, for example at its
        // loading view.
        if (waitForDays)
            waitForLoad();
    }
    void waitForLoad() { qmtest::waitForHeadlinesLoad(_tab, kWaitMs); }
    static bool idle() { return qmtest::httpQueueIdle(); }
    // Gives the fully decoded query of each logged request to `path`, oldest first; a lone
    // first-page load gives {"days=7&page=1"}.
    QStringList asked(const QString &path)
    {
        QStringList list;
        for (const auto &request : gateway().requests()) {
            if (request.path == path)
                list.append(request.query.toString(QUrl::FullyDecoded));
        }
        return list;
    }
    // Each deck tags its cards 100 plus their index, so the front card has tag 100 + currentIndex.
    // After one swipe up, index 1 is in front with tag 101, and tag 102 is the card behind it.
    headlines::DayPageCell *page(int day) const { return _tab->pageForSection(day); }
    headlines::CardDeckView *deck(int day) const { return page(day)->slideView(); }
    headlines::HeadlineCardView *front(int day) const { return deck(day)->cardWithTag(100 + deck(day)->currentIndex()); }
    // Moves the carousel to a day and calls the end-of-deceleration handler at once, as if a fling
    // had stopped there. On a 7-day feed, restAt(6) rests on the last day, which asks for page 2.
    void restAt(int day)
    {
        ui::ScrollView *carousel = _tab->collectionView();
        carousel->setContentOffset(QPointF(day * carousel->width(), 0));
        _tab->scrollViewDidEndDecelerating();
    }
    // The carousel's pixels in `image` (of the window) that lie outside the two shown days'
    // pages as drawn (shrunk about their centres) and the views over it, and are not the
    // carousel's black; a few of them and their count.
    std::string strayBesideThePages(const QImage &image) const
    {
        // Works in window coordinates. It starts with the carousel's visible region, removes what
        // pages 0 and 1 cover as drawn, removes the views stacked over the carousel, and samples
        // what is left.
        const ui::ScrollView *carousel = _tab->collectionView();
        const QPoint origin = carousel->mapTo(_window.get(), QPoint(0, 0));
        QRegion gap = carousel->visibleRegion().translated(origin);
        for (int day : {0, 1}) {
            const headlines::DayPageCell *cell = page(day);
            const QRectF local(QPointF(0, 0), QSizeF(cell->size()));
            // Pages are drawn scaled about their centres: a 300-point-wide page at m11 0.9 covers
            // 270 points, with 15 left bare on each side.
            const QRectF drawn = ui::TransformEffect::aboutCentre(cell->transform(), local).mapRect(local);
            // Each drawn page rectangle grows by 2 pixels on every side, so the soft pixels at a
            // scaled page's edge are not counted as stray.
            gap -= drawn.translated(cell->mapTo(_window.get(), QPoint(0, 0))).toAlignedRect().adjusted(-2, -2, 2, 2);
        }
        // The views over the carousel (the hint bar, the page number) cover their part of it.
        const QWidget *host = carousel->parentWidget();
        const QObjectList &siblings = host->children();
        // Only children that come after the carousel in its parent's list are stacked above it, so
        // these are the views that hide parts of it.
        for (qsizetype i = siblings.indexOf(const_cast<ui::ScrollView *>(carousel)) + 1; i < siblings.size(); ++i) {
            const auto *over = qobject_cast<const QWidget *>(siblings.at(i));
            if (over && over->isVisible())
                gap -= over->geometry().translated(host->mapTo(_window.get(), QPoint(0, 0)));
        }
        const qreal dpr = image.devicePixelRatio();
        QStringList stray;
        int count = 0;
        for (const QRect &rect : gap) {
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    // The region is in logical pixels and the image may be high-density; at a
                    // device pixel ratio of 2, point (10,20) reads image pixel (20,40).
                    const QColor c = image.pixelColor((QPointF(x, y) * dpr).toPoint());
                    if (c.rgb() == QColor(Qt::black).rgb())
                        continue;
                    // All stray pixels are counted but only the first five are listed, so a
                    // failure message stays short: "(x,y) #rrggbb, ..., N in all". An empty string
                    // means none.
                    if (++count <= 5)
                        stray.append(QStringLiteral("(%1,%2) %3").arg(x).arg(y).arg(c.name()));
                }
            }
        }
        if (count > 5)
            stray.append(QStringLiteral("%1 in all").arg(count));
        return stray.join(QStringLiteral(", ")).toStdString();
    }
    // Counts guidance views anywhere under the shell's view, not just inside the tab.
    int guidanceCount() const { return int(_shell->view()->findChildren<component::GuidanceView *>().size()); }

    std::unique_ptr<ui::Window> _window;
    // QPointer members read null once their object is deleted, as happens when launch() or
    // TearDown drops the window.
    QPointer<headlines::HeadlinesTabScreen> _tab;
    QPointer<ui::NavigationController> _nav;
    QPointer<ui::TabBarController> _shell;
    // Filled by the makers in call order; tests index it by that order.
    QList<Opened> _opened;
    int _logins = 0;
    // Each login call returns this subject's signal; sendCompleted() ends every pending login at
    // once.
    reactive::Subject<reactive::Unit> _loginDone;
    // Kept optional so SetUp can build it after the makers and TearDown can drop it before the
    // base class tears down.
    std::optional<qmtest::AppServicesScope> _services;
};

// The tab, counting the carousel's reloads: each asks the number of days once.
class ReloadCountingTab : public headlines::HeadlinesTabScreen {
public:
    // Each reloadData asks the section count once, so reloads counts reloads. The base class still
    // answers, so the tab behaves as normal.
    int numberOfSectionsInCollectionView(ui::CollectionView *collectionView) override
    {
        ++reloads;
        return headlines::HeadlinesTabScreen::numberOfSectionsInCollectionView(collectionView);
    }
    int reloads = 0;
};

TEST_F(HeadlinesTabScreenTest, EachPageReplyReloadsTheCarouselOnceAndItsInfluenceGoesOntoTheCardsInPlace)
{
    // Marks the app as launched before, so no first-start guidance covers the deck.
    core::storage::SettingsStore::setHasLaunch();
    auto *tab = new ReloadCountingTab();
    launch(true, tab);
    // Runs queued calls so the influence reply of the first load has reached the cards before the
    // count is taken.
    ASSERT_TRUE(qmtest::runQueuedCalls());
    ASSERT_EQ(asked(kPowerPath).size(), 1);
    headlines::HeadlineCardView *card = front(0);
    ASSERT_NE(card, nullptr);

    // The next page: one reply, one influence reply, one reload.
    gateway().clearLog();
    // The map is emptied and the label marked stale so that the checks after the load can tell
    // that this load's influence reply, not an older one, reached the card.
    headlines::HeadlineStore::shared().powerMap().clear();
    card->percentCountLabel()->setText(QStringLiteral("stale"));
    const int before = tab->reloads;
    _tab->loadDataSource();
    waitForLoad();
    ASSERT_TRUE(qmtest::runQueuedCalls());
    ASSERT_EQ(asked(kListPath).size(), 1);
    ASSERT_EQ(asked(kPowerPath).size(), 1) << "the page's influence was asked and answered";
    EXPECT_EQ(tab->reloads - before, 1);
    EXPECT_FALSE(headlines::HeadlineStore::shared().powerMap().isEmpty());
    // The card on screen shows the new influence reply's value without a reload.
    EXPECT_EQ(front(0), card);
    EXPECT_NE(card->percentCountLabel()->text(), QStringLiteral("stale"));
}

TEST_F(HeadlinesTabScreenTest, AReloadOfTheCarouselKeepsTheCardPicturesOnScreen)
{
    core::storage::SettingsStore::setHasLaunch();
    launch();
    headlines::HeadlineCardView *card = nullptr;
    // Keeps the last card in today's deck whose headline has a picture key.
    for (int id : deck(0)->state().container()) {
        headlines::HeadlineCardView *candidate = deck(0)->card(id);
        if (candidate && candidate->model() && !candidate->model()->imgKey.isEmpty())
            card = candidate;
    }
    ASSERT_NE(card, nullptr) << "today's deck shows a headline with a picture";
    const ui::Image loading = ui::Image::named(QStringLiteral("headline_loading.png"));
    // Waits until the real picture replaces the loading placeholder, so the check after the reload
    // compares against a loaded image.
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->imageView()->image() != loading; }, kWaitMs));
    const ui::Image picture = card->imageView()->image();
    // How often this picture has been fetched so far; after the reload the count must be
    // unchanged.
    const int fetched = int(asked(QStringLiteral("/img/") + card->model()->imgKey).size());

    // A reload, applied at once: every card is configured again with its headline.
    _tab->collectionView()->reloadData();
    ASSERT_FALSE(_tab->collectionView()->visibleCells().isEmpty());
    for (int id : deck(0)->state().container()) {
        const headlines::HeadlineCardView *shown = deck(0)->card(id);
        // Cards are matched by headline id, not by object, because the reload may hand the
        // headline to another card.
        if (shown && shown->model() && shown->model()->_id == card->model()->_id) {
            EXPECT_EQ(shown->imageView()->image(), picture) << "no placeholder flash";
        }
    }
    ASSERT_TRUE(qmtest::runQueuedCalls());
    EXPECT_EQ(asked(QStringLiteral("/img/") + card->model()->imgKey).size(), fetched) << "nothing fetched again";
}

TEST_F(HeadlinesTabScreenTest, ScreenshotOfTheCarouselBetweenTwoDaysWithTheirPictures)
{
    core::storage::SettingsStore::setHasLaunch();
    launch();
    ui::ScrollView *carousel = _tab->collectionView();
    // Half a day's width puts the carousel between days 0 and 1, so both pages show, scaled down.
    carousel->setContentOffset(QPointF(carousel->width() * 0.5, 0));
    _window->layoutIfNeeded();
    ASSERT_NE(page(1), nullptr);
    const ui::Image loading = ui::Image::named(QStringLiteral("headline_loading.png"));
    // True once no card with a picture key in either shown deck still has the placeholder.
    const auto picturesShown = [&] {
        for (int day : {0, 1}) {
            for (int id : deck(day)->state().container()) {
                const headlines::HeadlineCardView *card = deck(day)->card(id);
                if (card && card->model() && !card->model()->imgKey.isEmpty()
                    && card->imageView()->image() == loading)
                    return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(QTest::qWaitFor(picturesShown, kWaitMs));
    _window->repaint();
    qmtest::saveScreenshot(_window.get(), QStringLiteral("headlines_carousel_pictures"));

    // The pictures came while the pages stood shrunk, each card repainting alone: beside the
    // pages as drawn only the carousel's black shows, in a drawing of the window and on the
    // screen (no part of a page drawn unscaled, no pixel left unpainted).
    EXPECT_EQ(strayBesideThePages(_window->grab().toImage()), "");
    // Grabs what the screen really shows, which can differ from the widget drawing, for example
    // where part of the window was never repainted.
    const QImage onScreen = QGuiApplication::primaryScreen()->grabWindow(_window->winId()).toImage();
    EXPECT_EQ(strayBesideThePages(onScreen), "") << "on the screen";
}

TEST_F(HeadlinesTabScreenTest, TheFirstStartShowsTheGuidanceOnceAndRemembersIt)
{
    // Fresh settings from the base fixture make this the first start.
    ASSERT_TRUE(core::storage::SettingsStore::isFirstLaunch());
    launch(false);
    // Checked before waitForLoad, while the first request has not been answered yet.
    EXPECT_NE(_tab->loadingView(), nullptr) << "loading until the reply";
    waitForLoad();
    EXPECT_EQ(asked(kListPath), QStringList{QStringLiteral("days=7&page=1")});
    EXPECT_EQ(_tab->feed().dayCount(), 7);
    EXPECT_EQ(guidanceCount(), 1);
    EXPECT_FALSE(core::storage::SettingsStore::isFirstLaunch());
    EXPECT_EQ(_tab->navigationItem()->titleView(), _tab->titleButton());
    EXPECT_EQ(_tab->titleButton()->title(), QStringLiteral("头条内参 "));
    ASSERT_NE(page(0), nullptr);
    EXPECT_EQ(front(0)->model()->_id, QStringLiteral("t00n0"));
    // The read-out already holds today's position but stays hidden until the first swipe.
    EXPECT_EQ(_tab->pageLabel()->text(), QStringLiteral("1/3"));
    EXPECT_TRUE(_tab->pageLabel()->isHidden());
}

TEST_F(HeadlinesTabScreenTest, AStoredCopyThenTheFreshFirstPage)
{
    launch();
    // The copy is written in the background by the first launch.
    core::network::HttpClient &client = core::network::HttpClient::shareRequest();
    // The stored copy lives at the client's cache path for the first page's address; the first
    // launch writes it in the background, so the test waits for the file.
    const QString copy = client.cachePathForUrl(client.getUrlByMethodName(QStringLiteral("infos/appTopInfos"), 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(copy); }, kWaitMs));
    launch();
    EXPECT_EQ(asked(kListPath), QStringList{QStringLiteral("days=7&page=1")});
    // The second launch asks for influence twice, once when the stored copy's days show and once
    // for the fresh first page, but asks for the list only once.
    EXPECT_EQ(asked(kPowerPath).size(), 2) << "the stored copy's days and the fresh ones";
    // After page 1 has been answered, the next page to ask is 2.
    EXPECT_EQ(_tab->feed().iPageNum, 2);
    EXPECT_EQ(_tab->feed().dayCount(), 7);
    EXPECT_EQ(guidanceCount(), 0);
}

TEST_F(HeadlinesTabScreenTest, LoadMoreOnlyAtRestOnTheLastDayWhileHeadlinesRemain)
{
    launch();
    // Resting on the last of 7 days asks for page 2, which brings 14 days.
    restAt(6);
    waitForLoad();
    ASSERT_EQ(_tab->feed().dayCount(), 14);
    gateway().clearLog();
    restAt(12);
    EXPECT_TRUE(asked(kListPath).isEmpty()) << "the thirteenth of fourteen days";
    // Page 3 is held back 300 ms so that the second rest at day 13 comes while it is still
    // loading; exactly one request for page 3 is expected.
    gateway().setPathDelay(kListPath, 300);
    restAt(13);
    restAt(13); // the load is still running
    EXPECT_FALSE(_tab->feed().bLoadFinished);
    waitForLoad();
    EXPECT_EQ(asked(kListPath), QStringList{QStringLiteral("days=7&page=3")});
    gateway().setPathDelay(kListPath, 0);

    // Once every headline is loaded nothing more is asked.
    gateway().headlines().setTotalNum(_tab->feed().arrAllNewsModel.size());
    _tab->collectionView()->setContentOffset({});
    _tab->scrollViewDidEndDragging();
    restAt(0);
    gateway().clearLog();
    // A 31-point pull past day 0 reloads the first page, shrinking the feed back to 7 days.
    _tab->collectionView()->setContentOffset(QPointF(-31, 0));
    _tab->scrollViewDidEndDragging();
    waitForLoad();
    ASSERT_EQ(_tab->feed().dayCount(), 7);
    // Two rests on the last day, and the load must still end in just one more page: 14 days.
    restAt(6);
    restAt(6);
    waitForLoad();
    ASSERT_EQ(_tab->feed().dayCount(), 14);
    gateway().clearLog();
    gateway().headlines().setTotalNum(_tab->feed().arrAllNewsModel.size());
    _tab->loadDataSource(); // page 3 answers the smaller total
    waitForLoad();
    gateway().clearLog();
    // With the total reached, resting on the last loaded day asks for nothing.
    restAt(_tab->feed().dayCount() - 1);
    EXPECT_TRUE(asked(kListPath).isEmpty());
}

TEST_F(HeadlinesTabScreenTest, WithOneDayLoadedTheEndAsksNothing)
{
    // A reply carrying only the gateway's first day, yet a total of 100: headlines remain on the
    // server while only one day is loaded.
    const QJsonObject one{{QStringLiteral("payload"), QJsonArray{gateway().headlines().days().first()}},
                          {QStringLiteral("pageInfo"), QJsonObject{{QStringLiteral("totalNum"), 100}}}};
    gateway().setNextReply(kListPath, 200, "application/json", QJsonDocument(one).toJson());
    launch();
    ASSERT_EQ(_tab->feed().dayCount(), 1);
    gateway().clearLog();
    restAt(0);
    // Three swipes up, one for each of the first day's three cards (its read-out shows n/3), end
    // past the last card of the only day.
    deck(0)->swipeUp();
    deck(0)->swipeUp();
    deck(0)->swipeUp(); // past the last card of the last day
    EXPECT_TRUE(asked(kListPath).isEmpty());
}

TEST_F(HeadlinesTabScreenTest, OnlyAPullOfMoreThanThirtyPointsReloadsTheFirstPage)
{
    launch();
    // The pull of -30 must ask nothing and -31 must reload page 1: the threshold is strictly more
    // than 30 points.
    for (const qreal pull : {-30.0, -31.0}) {
        gateway().clearLog();
        _tab->collectionView()->setContentOffset(QPointF(pull, 0));
        _tab->scrollViewDidEndDragging();
        EXPECT_EQ(_tab->feed().dayCount(), 7) << "the days stay until the reply";
        waitForLoad();
        EXPECT_EQ(asked(kListPath), pull < -30 ? QStringList{QStringLiteral("days=7&page=1")} : QStringList{}) << pull;
    }
}

TEST_F(HeadlinesTabScreenTest, RefreshOnAppearingOnlyAfterLaunchOrTheBackground)
{
    launch();
    restAt(3);
    gateway().clearLog();
    // With the refresh key still set from the launch, coming back from a pushed screen loads
    // nothing; settleHttp lets any request that was started finish first.
    _nav->pushViewController(new ui::ViewController(), false);
    _nav->popViewControllerAnimated(false);
    ASSERT_TRUE(qmtest::settleHttp());
    EXPECT_TRUE(asked(kListPath).isEmpty());

    core::storage::SettingsStore::removeValueForKey(core::storage::SettingsStore::kHasRefreshHeadlineKey); // the trip to the background
    _nav->pushViewController(new ui::ViewController(), false);
    _nav->popViewControllerAnimated(false);
    waitForLoad();
    EXPECT_EQ(asked(kListPath), QStringList{QStringLiteral("days=7&page=1")});
    // The refresh also brings the carousel back to day 0 from day 3.
    EXPECT_EQ(_tab->collectionView()->contentOffset().x(), 0);
}

TEST_F(HeadlinesTabScreenTest, ALateReplyOfAnOlderLoadDoesNotUndoTheNewFirstPage)
{
    launch();
    gateway().clearLog();
    // Page 2 is held back 600 ms and the test waits until it is logged, so it is in flight when
    // the refresh asks for page 1 with no delay.
    gateway().setPathDelay(kListPath, 600);
    restAt(6); // page 2, held back
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(kListPath).size() == 1; }, kWaitMs));
    gateway().setPathDelay(kListPath, 0);
    core::storage::SettingsStore::removeValueForKey(core::storage::SettingsStore::kHasRefreshHeadlineKey);
    _nav->pushViewController(new ui::ViewController(), false);
    _nav->popViewControllerAnimated(false);
    waitForLoad();
    // Both requests were made, page 2 first; the feed afterwards holds page 1's 7 days and still
    // asks for page 2 next, so the late page 2 reply changed nothing.
    EXPECT_EQ(asked(kListPath),
              (QStringList{QStringLiteral("days=7&page=2"), QStringLiteral("days=7&page=1")}));
    EXPECT_EQ(_tab->feed().dayCount(), 7);
    EXPECT_EQ(_tab->feed().arrAllNewsModel.first()._id, QStringLiteral("t00n0"));
    EXPECT_EQ(_tab->feed().iPageNum, 2);
}

TEST_F(HeadlinesTabScreenTest, AFailedLoadShowsOneOverlayWhoseButtonLoadsAgain)
{
    // Every list request fails, so the launch ends with no days loaded.
    gateway().headlines().setFailingPath(kListPath);
    launch();
    ASSERT_NE(_tab->loadFailedView(), nullptr);
    EXPECT_EQ(_tab->loadFailedView()->tag(), headlines::LoadFailedView::kTag);
    // The overlay covers the whole tab view.
    EXPECT_EQ(_tab->loadFailedView()->frame(), _tab->view()->bounds());
    _window->repaint();
    qmtest::saveScreenshot(_window.get(), QStringLiteral("headlines_tab_load_failed"));
    // A second failure must reuse or replace the overlay, not stack a new one.
    _tab->loadDataSource();
    waitForLoad();
    EXPECT_EQ(_tab->view()->findChildren<headlines::LoadFailedView *>().size(), 1) << "at most one overlay";

    gateway().headlines().setFailingPath(QString());
    gateway().clearLog();
    // Held through a QPointer because tapping may delete the overlay later.
    QPointer<headlines::LoadFailedView> overlay = _tab->loadFailedView();
    qmtest::tap(overlay->refreshButton());
    EXPECT_TRUE(overlay.isNull() || overlay->isHidden()) << "the overlay is taken away (deleted once the loop turns)";
    waitForLoad();
    EXPECT_EQ(asked(kListPath), QStringList{QStringLiteral("days=7&page=1")});
    EXPECT_EQ(_tab->feed().dayCount(), 7);

    // A failure with days loaded shows nothing.
    gateway().headlines().setFailingPath(kListPath);
    // With days on screen, a failed load leaves them and adds no overlay.
    _tab->loadDataSource();
    waitForLoad();
    EXPECT_EQ(_tab->loadFailedView(), nullptr);
}

TEST_F(HeadlinesTabScreenTest, AReplyWithDaysTakesALeftOverlayAway)
{
    gateway().headlines().setFailingPath(kListPath);
    launch();
    ASSERT_NE(_tab->loadFailedView(), nullptr);
    gateway().headlines().setFailingPath(QString());
    _tab->loadDataSource();
    waitForLoad();
    // Waits, because the overlay may be removed only once the event loop turns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return _tab->loadFailedView() == nullptr; }, kWaitMs));
}

TEST_F(HeadlinesTabScreenTest, TheReadOutShowsTheFrontCardAndFadesAfterTwoSeconds)
{
    launch();
    // The drag hint shows while the launch has fewer than two forward swipes.
    ASSERT_TRUE(_tab->dragHintImageView());
    deck(0)->swipeUp();
    ui::Label *label = _tab->pageLabel();
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), QStringLiteral("2/3"));
    EXPECT_TRUE(_tab->pageNumTimer()->isActive());
    EXPECT_EQ(_tab->pageNumTimer()->interval(), 2000);
    // The forward swipe is stored in the settings as the drag count.
    EXPECT_EQ(core::storage::SettingsStore::getHeadlineDragCount(), 1);

    // Animations stop being instant so the fade can be seen running before finishAll ends it.
    ui::Animation::setInstant(false);
    _tab->hidePageNumLabel(); // the timer fires
    EXPECT_FALSE(label->isHidden()) << "fading for 1.0 s";
    EXPECT_GT(ui::Animation::runningCount(), 0);
    ui::Animation::finishAll();
    ui::Animation::setInstant(true);
    EXPECT_TRUE(label->isHidden());
    // Once hidden, the label is back at alpha 0.6, ready for its next showing.
    EXPECT_DOUBLE_EQ(label->alpha(), 0.6);

    deck(0)->swipeDown();
    ui::Animation::finishAll();
    EXPECT_EQ(label->text(), QStringLiteral("1/3"));
    EXPECT_EQ(core::storage::SettingsStore::getHeadlineDragCount(), 1) << "a swipe back does not count";
    EXPECT_TRUE(_tab->dragHintImageView());
}

TEST_F(HeadlinesTabScreenTest, ASwipeEndsOnlyTheDecksOwnFlightNotAPushRunningMeanwhile)
{
    launch();
    // The manual clock holds every animation until it is stepped, so both the deck's flight and
    // the push can be caught half-way.
    qmtest::ManualAnimationClock clock;
    deck(0)->swipeUp(); // a card flies out
    ASSERT_TRUE(deck(0)->state().isFlying());
    auto *pushed = new ui::ViewController();
    _nav->pushViewController(pushed, true);
    // 0.1 s in, the pushed screen is appearing and partly in from the right.
    clock.step(0.1);
    ASSERT_EQ(pushed->appearanceState(), ui::ViewController::AppearanceState::Appearing);
    const int pushedX = pushed->view()->geometry().x();
    ASSERT_GT(pushedX, 0) << "mid-way";

    // A second swipe while the first card still flies must end that flight at once: index 2 shows,
    // and the push stays where it was.
    deck(0)->swipeUp(); // the deck ends its first flight before the second
    EXPECT_EQ(deck(0)->currentIndex(), 2);
    EXPECT_EQ(pushed->appearanceState(), ui::ViewController::AppearanceState::Appearing) << "the push runs on";
    EXPECT_EQ(pushed->view()->geometry().x(), pushedX);

    // Stepping the full push time finishes the push and leaves the deck idle.
    clock.step(ui::style::kPushDuration);
    EXPECT_EQ(pushed->appearanceState(), ui::ViewController::AppearanceState::Appeared);
    EXPECT_EQ(pushed->view()->geometry().x(), 0);
    EXPECT_FALSE(deck(0)->state().isFlying());
}

TEST_F(HeadlinesTabScreenTest, ACardSwipedUpIsCutAtItsDayPageMidWay)
{
    core::storage::SettingsStore::setHasLaunch(); // no guidance over the deck
    launch();
    _window->layoutIfNeeded();
    headlines::DayPageCell *today = page(0);
    QPointer<headlines::HeadlineCardView> flying = front(0);
    ASSERT_NE(flying, nullptr);
    // The rectangles of the page and of the carousel are taken in window coordinates, so they can
    // be compared with pixels of the grab.
    const QRect pageRect = today->convertRect(QRectF(today->rect()), _window.get()).toAlignedRect();
    ui::CollectionView *carousel = _tab->collectionView();
    const QRect carouselRect = carousel->convertRect(QRectF(carousel->rect()), _window.get()).toAlignedRect();
    // The margin right of the page, up to the carousel's edge, less what lies over the carousel.
    const QRect marginRect(pageRect.right() + 1, pageRect.top(), carouselRect.right() - pageRect.right(), pageRect.height());
    // The margin runs from just past the page's right edge to the carousel's right edge: with the
    // page ending at x 364 and the carousel at 374, it spans x 365 to 374.
    ASSERT_EQ(marginRect.width(), 10);
    QRegion margin(marginRect);
    const QObjectList &siblings = carousel->parentWidget()->children();
    // Views stacked above the carousel hide part of the margin, so their areas are taken out
    // before the pixels are checked.
    for (qsizetype i = siblings.indexOf(carousel) + 1; i < siblings.size(); ++i) {
        const auto *over = qobject_cast<const QWidget *>(siblings.at(i));
        if (over && over->isVisible())
            margin -= QRect(over->mapTo(_window.get(), QPoint()), over->size());
    }
    // Right of the cards at rest, inside the page: the page's own black.
    const int cardRight = flying->convertRect(QRectF(flying->rect()), _window.get()).toAlignedRect().right();
    const QRect beside(QPoint(cardRight + 1, pageRect.top()), pageRect.bottomRight());
    ASSERT_GT(beside.width(), 5);

    // A swipe up through the window from the middle of the front card, caught 0.10 s in.
    qmtest::ManualAnimationClock clock;
    QWindow *handle = _window->windowHandle();
    const QPoint start = flying->convertRect(QRectF(flying->rect()), _window.get()).center().toPoint();
    // Each mouse event comes 16 ms after the one before: six moves of 20 points up, then a release
    // at 120 points up, fast enough to count as a swipe.
    constexpr int kFrameMs = 16;
    QTest::mousePress(handle, Qt::LeftButton, {}, start, kFrameMs);
    for (int i = 1; i <= 6; ++i)
        QTest::mouseMove(handle, start - QPoint(0, 20 * i), kFrameMs);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start - QPoint(0, 120), kFrameMs);
    ASSERT_TRUE(deck(0)->state().isFlying()) << "the swipe sent the front card off";
    // The swipe moved the deck on to card 1 while card 0 flies off.
    ASSERT_EQ(deck(0)->currentIndex(), 1);
    clock.step(0.1);
    ASSERT_TRUE(flying && flying->isVisible());
    const QRect drawn = flying->convertRect(QRectF(flying->rect()), _window.get()).toAlignedRect();
    // The card's own rectangle reaches past the margin's right edge, so only clipping at the page
    // keeps its pixels out of the margin.
    ASSERT_GT(drawn.right(), marginRect.right()) << "mid-way the card reaches across the margin";
    _window->repaint();
    const QImage picture = _window->grab().toImage();
    qmtest::saveScreenshot(_window.get(), QStringLiteral("headlines_deck_swipe_midway"));

    // Counts the pixels in a region of the grab, read at its device pixel ratio, that are not pure
    // black.
    const auto notBlack = [&](const QRegion &region) {
        int count = 0;
        for (const QRect &rect : region) {
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    const QPoint pixel = (QPointF(x, y) * picture.devicePixelRatio()).toPoint();
                    count += picture.pixelColor(pixel).rgb() != QColor(Qt::black).rgb() ? 1 : 0;
                }
            }
        }
        return count;
    };
    EXPECT_GT(notBlack(QRegion(beside & drawn)), 0) << "the card is drawn up to the page's edge";
    EXPECT_EQ(notBlack(margin), 0) << "of the " << marginRect.width() * marginRect.height()
                                   << " pixels of the margin right of the page, none is card";
    // Apart from the deck's background view, no view may paint outside the area its clipping
    // allows.
    const QStringList spilled = qmtest::drawnPastWhatThePhoneClips(_window.get(), {deck(0)->bgView()});
    EXPECT_TRUE(spilled.isEmpty()) << spilled.join(QStringLiteral("\n")).toStdString();
}

TEST_F(HeadlinesTabScreenTest, TheDragHintGoesAfterTwoForwardSwipesAcrossLaunches)
{
    launch();
    ASSERT_TRUE(_tab->dragHintImageView());
    // One forward swipe in the first launch leaves the hint.
    deck(0)->swipeUp();
    ui::Animation::finishAll();
    EXPECT_TRUE(_tab->dragHintImageView());
    launch();
    ASSERT_TRUE(_tab->dragHintImageView()) << "a second launch still shows it";
    QPointer<ui::ImageView> hint = _tab->dragHintImageView();
    // A forward swipe in the second launch makes two, and the hint goes; the stored count is reset
    // to 0, and a third launch shows no hint.
    deck(0)->swipeUp();
    ui::Animation::finishAll();
    EXPECT_FALSE(_tab->dragHintImageView());
    EXPECT_TRUE(!hint || hint->isHidden());
    EXPECT_EQ(core::storage::SettingsStore::getHeadlineDragCount(), 0);
    launch();
    EXPECT_FALSE(_tab->dragHintImageView());
}

TEST_F(HeadlinesTabScreenTest, TheSwipePastTheLastCardMovesToTheNextDay)
{
    launch();
    // One swipe for each of today's cards takes the deck past its last card.
    const int cards = int(_tab->feed().dataSource.at(0).size());
    for (int i = 0; i < cards; ++i)
        deck(0)->swipeUp();
    ui::Animation::finishAll();
    // The carousel has moved one page width on, to day 1, and the read-out starts over at that
    // day's first card.
    EXPECT_EQ(_tab->collectionView()->contentOffset().x(), _tab->collectionView()->width());
    EXPECT_EQ(_tab->pageLabel()->text(), QStringLiteral("1/%1").arg(_tab->feed().dataSource.at(1).size()));
}

TEST_F(HeadlinesTabScreenTest, EveryTenMinutesTheInfluenceOfEveryLoadedHeadlineIsAsked)
{
    launch();
    EXPECT_TRUE(_tab->powerTimer()->isActive());
    // 600000 ms is ten minutes.
    EXPECT_EQ(_tab->powerTimer()->interval(), 600000);
    gateway().clearLog();
    _tab->updateHeadlinesPower();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(kPowerPath).size() == 1; }, kWaitMs));
    EXPECT_EQ(asked(kPowerPath).first(),
              QStringLiteral("rids=") + headlines::HeadlineStore::ridsOf(_tab->feed().arrAllNewsModel));
}

TEST_F(HeadlinesTabScreenTest, TheInfluenceRefreshAsksForAtMostAHundredIdsPerRequest)
{
    launch();
    // Resting on days 6, 13 and 20 loads pages 2 to 4, 28 days in all, which brings more than a
    // hundred headlines.
    for (const int lastDay : {6, 13, 20}) {
        restAt(lastDay);
        waitForLoad();
    }
    const QList<headlines::HeadlineRecord> all = _tab->feed().arrAllNewsModel;
    constexpr int kMaxIds = 100;
    ASSERT_GT(all.size(), kMaxIds);
    // The last loaded headline is asked by a later request than the first hundred.
    const QString last = all.last()._id;
    // The gateway gives the last headline an influence of its own, so the test can check that a
    // later request's reply also reaches the map.
    gateway().headlines().setEffect(last, 0.4321);
    gateway().clearLog();
    _tab->updateHeadlinesPower();
    // The number of requests, rounding up: 130 headlines give (130 + 99) / 100 = 2.
    const qsizetype requests = (all.size() + kMaxIds - 1) / kMaxIds;
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(kPowerPath).size() == requests && idle(); }, kWaitMs));
    QStringList askedIds;
    for (const QString &query : asked(kPowerPath)) {
        ASSERT_TRUE(query.startsWith(QStringLiteral("rids="))) << query.toStdString();
        ASSERT_TRUE(query.endsWith(QLatin1Char(','))) << "every id is followed by a comma";
        // Strips the 5-character "rids=" prefix and the trailing comma, then splits; "rids=a,b,"
        // gives {a, b}.
        const QStringList ids = query.mid(5).chopped(1).split(QLatin1Char(','));
        EXPECT_LE(ids.size(), kMaxIds);
        askedIds += ids;
    }
    QStringList loaded;
    for (const headlines::HeadlineRecord &headline : all)
        loaded.append(headline._id);
    // Both lists are sorted before comparing, so the order of requests and of ids does not matter,
    // but an id asked twice or missed still fails.
    askedIds.sort();
    loaded.sort();
    EXPECT_EQ(askedIds, loaded) << "each loaded headline once";
    ASSERT_TRUE(headlines::HeadlineStore::shared().powerMap().contains(last));
    EXPECT_DOUBLE_EQ(headlines::HeadlineStore::shared().powerMap().value(last).effect, 0.4321);
}

TEST_F(HeadlinesTabScreenTest, TheCardFlipPagesSwitchTheCarouselScrollingOffAndOn)
{
    launch();
    auto &center = foundation::NotificationCenter::defaultCenter();
    // While a card-flip page is being touched, the carousel stops scrolling, so the two gestures
    // do not both move.
    center.post(QStringLiteral("PageViewsBeginTouch"));
    EXPECT_FALSE(_tab->collectionView()->isScrollEnabled());
    center.post(QStringLiteral("PageViewsEndTouch"));
    EXPECT_TRUE(_tab->collectionView()->isScrollEnabled());
}

TEST_F(HeadlinesTabScreenTest, EachCardActionOpensItsScreen)
{
    core::storage::SettingsStore::setHasLaunch(); // no guidance over the deck
    launch();
    core::models::InfluenceMap &map = headlines::HeadlineStore::shared().powerMap();
    // Waits for the front headline's influence, so the influence screen gets an effect sum.
    ASSERT_TRUE(QTest::qWaitFor([&] { return map.contains(QStringLiteral("t00n0")); }, kWaitMs));
    headlines::HeadlineCardView *card = front(0);
    const headlines::HeadlineRecord headline = *card->model();
    ASSERT_FALSE(headline.stocks.isEmpty());

    // Logged out, the influence button only asks for a login.
    qmtest::tap(card->influenceButton());
    // Logged out, a tap only starts a login: nothing is opened.
    EXPECT_EQ(_logins, 1);
    EXPECT_TRUE(_opened.isEmpty());

    // Each screen is pushed over the tab, the bar hidden; back on the card for the next.
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    // The order of the buttons fixes the order of _opened, which the index checks below depend on.
    for (ui::Button *button : {card->influenceButton(), card->stockMoreButton(), card->topicMoreButton(),
                               card->stockDetailButton()}) {
        // Each failure message shows how many screens had been opened, so it is clear which button
        // failed.
        SCOPED_TRACE(_opened.size());
        qmtest::tap(button);
        EXPECT_EQ(_nav->viewControllers().size(), 2);
        EXPECT_TRUE(_shell->tabBar()->isHidden());
        // Each screen is popped before the next button, so every push starts from the tab alone.
        _nav->popToRootViewControllerAnimated(false);
    }
    ASSERT_EQ(_opened.size(), 4);
    const auto &web = _opened.at(0).power;
    EXPECT_EQ(web.title, QStringLiteral("全网影响力"));
    EXPECT_EQ(web.powerType, core::baseui::HeadlinePowerType::WebWideInfluence);
    EXPECT_EQ(web.newsId, headline._id);
    EXPECT_EQ(web.headlineTitle, headline.title);
    EXPECT_EQ(web.time, headline.publishedAt);
    ASSERT_TRUE(web.effectSum);
    // The effect sum passed on is the one stored in the influence map for this headline.
    EXPECT_DOUBLE_EQ(*web.effectSum, map.value(headline._id).effect);
    EXPECT_EQ(_opened.at(1).power.title, QStringLiteral("相关个股"));
    EXPECT_EQ(_opened.at(1).power.powerType, core::baseui::HeadlinePowerType::RelatedStocks);
    EXPECT_EQ(_opened.at(1).power.dataSource.size(), headline.stocks.size());
    EXPECT_EQ(_opened.at(2).power.title, QStringLiteral("相关题材"));
    EXPECT_EQ(_opened.at(2).power.powerType, core::baseui::HeadlinePowerType::RelatedThemes);
    EXPECT_EQ(_opened.at(2).power.dataSource.size(), headline.themes.size());
    EXPECT_EQ(_opened.at(3).role, QStringLiteral("stock"));
    EXPECT_EQ(_opened.at(3).name, headline.stocks.first().name);
    EXPECT_EQ(_opened.at(3).code, headline.stocks.first().eCode);

    // A headline without themes opens no theme screen; one with them opens the first.
    _opened.clear();
    qmtest::tap(card->topicDetailButton());
    // Whether the topic detail button opens anything depends on this headline's themes in the
    // gateway data, so both outcomes are checked.
    if (headline.themes.isEmpty()) {
        EXPECT_TRUE(_opened.isEmpty());
    } else {
        ASSERT_EQ(_opened.size(), 1);
        EXPECT_EQ(_opened.first().name, headline.themes.first().name);
    }
    _nav->popToRootViewControllerAnimated(false);

    // A tap on the card opens the article pager over every loaded headline.
    deck(0)->swipeUp();
    ui::Animation::finishAll();
    qmtest::tapAt(front(0)->titleLabel(), QPoint(5, 5));
    auto *pager = qobject_cast<headlines::ArticlePagerScreen *>(_nav->topViewController());
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->arrNewsModels.size(), _tab->feed().arrAllNewsModel.size());
    EXPECT_EQ(pager->curIndex, 1);
    EXPECT_EQ(pager->strNewsId, QStringLiteral("t00n1"));
    EXPECT_EQ(pager->title(), QStringLiteral("头条影响力"));
    EXPECT_EQ(pager->iCurrentPage(), 1);
    _nav->popToRootViewControllerAnimated(false);

    // The title explains the influence.
    qmtest::tap(_tab->titleButton());
    auto *help = qobject_cast<stockdetail::DocumentReaderScreen *>(_nav->topViewController());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->title(), QStringLiteral("头条内参说明"));
}

// A desktop user's double click on a card opens one article pager, its second click coming
// while the pager slides in; the pager's close button returns to the deck.
TEST_F(HeadlinesTabScreenTest, ADoubleClickOnACardOpensOneArticlePager)
{
    core::storage::SettingsStore::setHasLaunch(); // no guidance over the deck
    launch();
    {
        // The manual clock keeps the push running, so the double click's second click lands while
        // the first pager is still sliding in; stepping the full duration then ends it.
        qmtest::ManualAnimationClock clock;
        qmtest::doubleClickAt(front(0)->titleLabel(), QPoint(5, 5));
        clock.step(ui::style::kPushDuration);
    }
    ASSERT_EQ(_nav->viewControllers().size(), 2) << "a second pager over the first";
    auto *pager = qobject_cast<headlines::ArticlePagerScreen *>(_nav->topViewController());
    ASSERT_NE(pager, nullptr);
    ASSERT_NE(pager->closeButton(), nullptr);
    {
        qmtest::ManualAnimationClock clock;
        qmtest::tap(pager->closeButton());
        clock.step(ui::style::kPushDuration);
    }
    // One close must pop back to exactly the tab.
    EXPECT_EQ(_nav->viewControllers(), (QList<ui::ViewController *>{_tab.data()})) << "one close returns to the deck";
}

TEST_F(HeadlinesTabScreenTest, TheMessageButtonAsksForALoginFirst)
{
    launch();
    // Logged out, the message button asks for a login and opens nothing until the login completes.
    _tab->leftButtonClick(nullptr);
    EXPECT_EQ(_logins, 1);
    EXPECT_TRUE(_opened.isEmpty());
    // Ending the login makes the tab open the message screen.
    _loginDone.sendCompleted();
    ASSERT_EQ(_opened.size(), 1);
    EXPECT_EQ(_opened.first().role, QStringLiteral("messages"));
    // The search button opens its screen; the test makes no check of the login count here.
    _tab->rightButtonClick(nullptr);
    EXPECT_EQ(_opened.last().role, QStringLiteral("search"));
}

TEST_F(HeadlinesTabScreenTest, ScreenshotsOfTheDeckAndOfTheCarouselBetweenTwoDays)
{
    core::storage::SettingsStore::setHasLaunch(); // no guidance over the pictures
    launch();
    deck(0)->swipeUp();
    ui::Animation::finishAll();
    _window->layoutIfNeeded();
    // What the deck picture shows: the second headline of today in front, opaque, with
    // its title, the third behind it, the read-out at 2 of 3.
    const QJsonArray today = gateway().headlines().days().first();
    ASSERT_GE(today.size(), 3);
    headlines::HeadlineCardView *card = front(0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->model()->_id, today.at(1)["_id"].toString());
    EXPECT_EQ(card->titleLabel()->text(), today.at(1)["title"].toString());
    EXPECT_TRUE(card->isVisible());
    EXPECT_DOUBLE_EQ(card->alpha(), 1.0);
    // Tag 102 is the card at index 2, the one behind the front card once index 1 is in front.
    headlines::HeadlineCardView *behind = deck(0)->cardWithTag(102);
    ASSERT_NE(behind, nullptr);
    EXPECT_EQ(behind->model()->_id, today.at(2)["_id"].toString());
    EXPECT_TRUE(behind->isVisible());
    EXPECT_LT(behind->alpha(), 1.0);
    EXPECT_EQ(_tab->pageLabel()->text(), QStringLiteral("2/3"));
    _window->repaint();
    qmtest::saveScreenshot(_window.get(), QStringLiteral("headlines_tab_deck"));
    // The picture itself: the front card is drawn white over the black page, not faded.
    const QImage picture = _window->grab().toImage();
    // One point 5 points in from the card's left and bottom edges, another 10 points below the
    // card; the first must be pure white and the second pure black.
    const QPoint inside = card->mapTo(_window.get(), QPoint(5, card->height() - 5));
    const QPoint below = card->mapTo(_window.get(), QPoint(card->width() / 2, card->height() + 10));
    EXPECT_EQ(picture.pixelColor((QPointF(inside) * picture.devicePixelRatio()).toPoint()), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor((QPointF(below) * picture.devicePixelRatio()).toPoint()), QColor(Qt::black));

    // Half-way between two days both pages show, each shrunk alike.
    ui::ScrollView *carousel = _tab->collectionView();
    carousel->setContentOffset(QPointF(carousel->width() * 0.5, 0));
    _window->layoutIfNeeded();
    ASSERT_NE(page(1), nullptr);
    EXPECT_TRUE(page(0)->isVisible());
    EXPECT_TRUE(page(1)->isVisible());
    // Half-way between days, both pages are scaled below 1 by the same amount.
    EXPECT_LT(page(0)->transform().m11(), 1);
    EXPECT_DOUBLE_EQ(page(1)->transform().m11(), page(0)->transform().m11());
    ASSERT_NE(front(1), nullptr);
    EXPECT_EQ(front(1)->model()->_id, gateway().headlines().days().at(1).first()["_id"].toString());
    _window->repaint();
    qmtest::saveScreenshot(_window.get(), QStringLiteral("headlines_tab_between_days"));
    // At rest on day 0 the page's scale goes back to none.
    carousel->setContentOffset(QPointF());
    EXPECT_TRUE(page(0)->transform().isIdentity());
}

} // namespace
