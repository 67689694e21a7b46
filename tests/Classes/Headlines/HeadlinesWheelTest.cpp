// The wheel over the headlines' pagers, through the window: a vertical wheel over the day
// carousel or its card deck turns no day, nor one over an article of the article pager;
// a sideways notch turns one (over an article too, which hands on the wheel it cannot
// use), and quick turns end on a day whose cards are on show.
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/RequestQueue.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Core/BaseUI/NavigationStackScreen.h"
#include "Classes/Headlines/ArticlePageView.h"
#include "Classes/Headlines/ArticlePagerScreen.h"
#include "Classes/Headlines/CardDeckView.h"
#include "Classes/Headlines/DayPageCell.h"
#include "Classes/Headlines/HeadlineCardView.h"
#include "Classes/Headlines/HeadlineStore.h"
#include "Classes/Headlines/HeadlinesTabScreen.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Web/WebView.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/AnimationClock.h"
#include "tests/Classes/Headlines/HeadlinesTabWaits.h"
#include "tests/support/AppTest.h"
#include "tests/support/ShownColours.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Waits.h"
#include "tools/gateway/HeadlineRoutes.h"

#include <QJsonArray>
#include <QTest>

#include <memory>
#include <optional>

namespace {

using qmtest::kWaitMs;
// A page of the browser engine, the first of a test program's above all, loads in seconds.
constexpr int kArticleWaitMs = 30000;

class HeadlinesWheelTest : public qmtest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        qmres::init();
        core::storage::DatabaseStore::resetShared();
        headlines::HeadlineStore::shared().powerMap().clear();
        core::storage::SettingsStore::setHasLaunch(); // no guidance over the deck
        _window = std::make_unique<ui::Window>();
        _tab = new headlines::HeadlinesTabScreen();
        auto *shell = new ui::TabBarController();
        shell->setViewControllers({new ui::NavigationController(_tab)});
        _window->setRootViewController(shell);
        core::storage::SettingsStore::removeValueForKey(core::storage::SettingsStore::kHasRefreshHeadlineKey);
        _window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
        waitForLoad();
    }
    void TearDown() override
    {
        _window.reset();
        headlines::HeadlineStore::shared().powerMap().clear();
        core::storage::DatabaseStore::resetShared();
        AppTest::TearDown();
    }
    void waitForLoad() { qmtest::waitForHeadlinesLoad(_tab, kWaitMs); }
    static bool idle() { return qmtest::httpQueueIdle(); }
    ui::CollectionView *carousel() const { return _tab->collectionView(); }
    int shownDay() const { return qRound(carousel()->contentOffset().x() / carousel()->width()); }
    // Where the wheel goes: the middle of the front card of the day on show.
    QPointF overTheDeck() const { return carousel()->bounds().center(); }

    // The day at rest on show has its page laid out where the carousel shows it, its
    // deck holding cards of that day's headlines.
    ::testing::AssertionResult dayOnShow(int day) const
    {
        if (carousel()->contentOffset() != carousel()->presentationContentOffset())
            return ::testing::AssertionFailure() << "still moving";
        if (shownDay() != day)
            return ::testing::AssertionFailure() << "day " << shownDay() << " on show, not " << day;
        headlines::DayPageCell *page = _tab->pageForSection(day);
        if (!page || !page->isVisible())
            return ::testing::AssertionFailure() << "no page for day " << day;
        const QRectF frame = carousel()->frameForItemAtIndexPath({day, 0});
        const QRectF shown(carousel()->contentOffset(), carousel()->bounds().size());
        if (!shown.contains(frame.center()))
            return ::testing::AssertionFailure() << "the page of day " << day << " lies outside the carousel's view";
        headlines::CardDeckView *deck = page->slideView();
        headlines::HeadlineCardView *front = deck->cardWithTag(100 + deck->currentIndex());
        if (!front || !front->isVisible())
            return ::testing::AssertionFailure() << "day " << day << " shows no card";
        return ::testing::AssertionSuccess();
    }

    // dayOnShow once the carousel rests (on a real display a turn takes its time).
    ::testing::AssertionResult dayAtRest(int day) const
    {
        if (!QTest::qWaitFor([&] { return !carousel()->isDecelerating(); }, kWaitMs))
            return ::testing::AssertionFailure() << "the carousel never rests";
        return dayOnShow(day);
    }

    std::unique_ptr<ui::Window> _window;
    QPointer<headlines::HeadlinesTabScreen> _tab;
};

// Up and down, on the first day and between others: no day turns, over the deck or over
// the carousel's own edge beside the pages.
TEST_F(HeadlinesWheelTest, AVerticalWheelTurnsNoDay)
{
    const QPointF beside(carousel()->width() - 4, carousel()->height() / 2);
    for (const int day : {0, 3}) {
        carousel()->setContentOffset(QPointF(day * carousel()->width(), 0));
        for (const QPointF &at : {overTheDeck(), beside}) {
            for (const int notches : {1, -1, 3, -3}) {
                SCOPED_TRACE(testing::Message() << "day " << day << " at " << at.x() << "," << at.y() << ", "
                                                << notches << " notches");
                qmtest::wheelAt(carousel(), at, notches);
                EXPECT_EQ(carousel()->contentOffset(), QPointF(day * carousel()->width(), 0));
            }
        }
    }
}

// A sideways notch turns one day either way, none past the first; each read at rest.
TEST_F(HeadlinesWheelTest, ASidewaysNotchTurnsOneDay)
{
    qmtest::sidewaysWheelAt(carousel(), overTheDeck(), 1);
    EXPECT_TRUE(dayAtRest(0)) << "no day before the first";
    qmtest::sidewaysWheelAt(carousel(), overTheDeck(), -1);
    EXPECT_TRUE(dayAtRest(1));
    qmtest::sidewaysWheelAt(carousel(), overTheDeck(), -1);
    EXPECT_TRUE(dayAtRest(2));
    qmtest::sidewaysWheelAt(carousel(), overTheDeck(), 1);
    EXPECT_TRUE(dayAtRest(1));
    EXPECT_EQ(_tab->pageLabel()->text(), _tab->feed().readOut(1)) << "the read-out tells the day turned to";
}

// Three notches a quarter of a second apart, each before the last turn has ended: the
// carousel comes to rest three days on, that day's cards on show and its read-out told,
// as after a swipe. (The gateway's fourth day has no headlines: the turns start on the
// second.)
TEST_F(HeadlinesWheelTest, QuickSidewaysNotchesEndOnALoadedDay)
{
    carousel()->setContentOffset(QPointF(carousel()->width(), 0));
    ASSERT_GT(_tab->feed().dataSource.size(), 4);
    ASSERT_FALSE(_tab->feed().dataSource.at(4).isEmpty());
    // The read-out shown at the load has faded: no fade under way ends over the next one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return _tab->pageLabel()->isHidden(); }, kWaitMs));
    qmtest::ManualAnimationClock clock;
    for (int i = 0; i < 3; ++i) {
        qmtest::sidewaysWheelAt(carousel(), overTheDeck(), -1);
        clock.step(0.25);
    }
    clock.step(1);
    QCoreApplication::sendPostedEvents();
    (void)qmtest::saveScreenshot(_window.get(), QStringLiteral("headlines-after-three-quick-notches"));
    EXPECT_TRUE(dayOnShow(4));
    EXPECT_FALSE(_tab->pageLabel()->isHidden());
    EXPECT_EQ(_tab->pageLabel()->text(), _tab->feed().readOut(4));
}

// The article pager over five headlines with pictures, opened at the third as the tab
// opens it.
class ArticlePagerWheelTest : public qmtest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        qmres::init();
        QList<headlines::HeadlineRecord> all;
        for (const QJsonArray &day : gateway().headlines().days()) {
            for (const headlines::HeadlineRecord &h : headlines::HeadlineRecord::mapHeadLines(day)) {
                if (!h.imgKey.isEmpty())
                    all.append(h);
            }
        }
        ASSERT_GE(all.size(), 5);
        _window = std::make_unique<ui::Window>();
        _window->setRootViewController(new core::baseui::NavigationStackScreen(new ui::ViewController()));
        _window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
        _pager = new headlines::ArticlePagerScreen();
        _pager->arrNewsModels = all.mid(0, 5);
        _pager->curIndex = 2;
        _pager->strNewsId = all.at(2)._id;
        qobject_cast<ui::NavigationController *>(_window->rootViewController())->pushViewController(_pager, false);
        _window->layoutIfNeeded();
    }
    void TearDown() override
    {
        _window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppTest::TearDown();
    }

    // The page view the pager has laid at headline `index`, once its article is drawn
    // (more than the one colour of the web view before the page paints, or of a blank
    // page): a wheel over it reaches the page.
    headlines::ArticlePageView *drawnPageAt(int index) const
    {
        for (headlines::ArticlePageView *view : _pager->pageViews()) {
            if (view->frame().x() != index * ui::Screen::width() || !view->webView())
                continue;
            // Loaded first: a page's first frames are blank. (The answer may come after the wait.)
            const auto loaded = std::make_shared<std::optional<QVariant>>();
            view->webView()->evaluateJavaScript(QStringLiteral("document.readyState === 'complete'"),
                                                [loaded](const QVariant &value) { *loaded = value; });
            if (!QTest::qWaitFor([&] { return loaded->has_value(); }, kWaitMs) || !(*loaded)->toBool())
                continue;
            const qmtest::ShownColours shown = qmtest::shownColours(view->webView(), view->webView()->rect());
            if (shown.inkPixels > 0)
                return view;
        }
        return nullptr;
    }
    // The pager at rest after a turn away from `from`: the page it rests on.
    qreal restingPageAfterTurnFrom(int from) const
    {
        ui::ScrollView *pager = _pager->scrollView();
        const qreal w = ui::Screen::width();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return !pager->isDecelerating() && pager->contentOffset().x() != from * w;
        }, kArticleWaitMs)) << "no page turned";
        return pager->contentOffset().x() / w;
    }

    std::unique_ptr<ui::Window> _window;
    QPointer<headlines::ArticlePagerScreen> _pager;
};

// Up and down over the article, whose page hands on the wheel it cannot use, then one
// notch sideways: the pager turns that one page only. Then Shift with a vertical notch
// over the next article turns one more. Each read once the page is drawn (before, the
// web view's own colour lies over it and the wheel passes it by) and the pager rests.
TEST_F(ArticlePagerWheelTest, AVerticalWheelOverTheArticleTurnsNoPageASidewaysNotchOne)
{
    headlines::ArticlePageView *page = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (page = drawnPageAt(2)) != nullptr; }, kArticleWaitMs))
        << "the third article is never drawn";
    const QPointF middle = page->bounds().center();
    for (const int notches : {3, -3, 3})
        qmtest::wheelAt(page, middle, notches);
    QTest::lastMouseTimestamp += 1000; // a wheel gesture of its own
    qmtest::sidewaysWheelAt(page, middle, -1);
    EXPECT_EQ(restingPageAfterTurnFrom(2), 3);
    EXPECT_EQ(_pager->iCurrentPage(), 3);

    ASSERT_TRUE(QTest::qWaitFor([&] { return (page = drawnPageAt(3)) != nullptr; }, kArticleWaitMs))
        << "the fourth article is never drawn";
    QTest::lastMouseTimestamp += 1000;
    qmtest::wheelAt(page, middle, -1, Qt::ShiftModifier);
    EXPECT_EQ(restingPageAfterTurnFrom(3), 4);
    EXPECT_EQ(_pager->iCurrentPage(), 4);
}

} // namespace
