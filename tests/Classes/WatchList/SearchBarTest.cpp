// The search bar's reports to its delegate and the base search screen's bar, list,
// scrolling and back action.
#include "Classes/WatchList/BaseSearchScreen.h"
#include "Classes/WatchList/SearchBar.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/Taps.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Records each text report as "text:" plus the text, and each search click as "search", in call
// order.
class RecordingBarDelegate : public watchlist::SearchBarDelegate {
public:
    void searchBarTextDidChange(watchlist::SearchBar *, const QString &text) override
    {
        calls.append(QStringLiteral("text:") + text);
    }
    void searchBarSearchButtonClicked(watchlist::SearchBar *) override { calls.append(QStringLiteral("search")); }
    QStringList calls;
};

// Fixture with a 375 by 40 search bar shown at y 100 and the recording delegate attached. TearDown
// resets the window before the members are destroyed, so the bar goes while its delegate still
// exists.
class SearchBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qmres::init();
        _window = std::make_unique<ui::Window>();
        _bar = new watchlist::SearchBar(_window.get());
        _bar->setFrame(0, 100, 375, 40);
        _bar->setDelegate(&_delegate);
        _window->makeKeyAndVisible();
        // Lays out the bar so the field and the clear button have real frames.
        _bar->layoutIfNeeded();
    }
    void TearDown() override
    {
        _bar->resignFirstResponder();
        _window.reset();
    }

    std::unique_ptr<ui::Window> _window;
    watchlist::SearchBar *_bar = nullptr;
    RecordingBarDelegate _delegate;
};

TEST_F(SearchBarTest, FocusTypingAndLeavingEachReportOnce)
{
    _bar->setText(QStringLiteral("6"));
    EXPECT_TRUE(_delegate.calls.isEmpty()) << "text set by code is not reported";
    // Focusing the field reports its current text, even though it has not changed.
    qmtest::tap(_bar->searchTextField()->lineEdit());
    EXPECT_EQ(_delegate.calls, QStringList{QStringLiteral("text:6")}) << "focus in reports the unchanged text";
    QTest::keyClicks(_bar->searchTextField()->lineEdit(), QStringLiteral("0"));
    EXPECT_EQ(_delegate.calls, (QStringList{"text:6", "text:60"}));
    // Losing focus reports the final text once more.
    _bar->resignFirstResponder();
    EXPECT_EQ(_delegate.calls, (QStringList{"text:6", "text:60", "text:60"}));
}

TEST_F(SearchBarTest, ReturnCallsTheSearchHookThenReportsAndEndsEditing)
{
    _bar->searchTextField()->becomeFirstResponder();
    _delegate.calls.clear();
    // The field returns enablesReturnKeyAutomatically, so with no text the return key does nothing
    // and focus stays.
    QTest::keyClick(_bar->searchTextField()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(_delegate.calls.isEmpty()) << "the return key is disabled while the field is empty";
    EXPECT_TRUE(_bar->searchTextField()->isFirstResponder());

    QTest::keyClicks(_bar->searchTextField()->lineEdit(), QStringLiteral("ab"));
    _delegate.calls.clear();
    QTest::keyClick(_bar->searchTextField()->lineEdit(), Qt::Key_Return);
    // The search hook is called before the text report, and then editing ends.
    EXPECT_EQ(_delegate.calls, (QStringList{"search", "text:ab"}));
    EXPECT_FALSE(_bar->searchTextField()->isFirstResponder()) << "the keyboard goes away";
}

TEST_F(SearchBarTest, ClearButtonEmptiesTheFieldWithoutAReport)
{
    _bar->searchTextField()->becomeFirstResponder();
    QTest::keyClicks(_bar->searchTextField()->lineEdit(), QStringLiteral("60"));
    _delegate.calls.clear();
    qmtest::tap(_bar->cancelButton());
    EXPECT_EQ(_bar->text(), QString());
    EXPECT_TRUE(_delegate.calls.isEmpty());
    // The clear button stays visible after clearing; only the text is emptied.
    EXPECT_FALSE(_bar->cancelButton()->isHidden()) << "the clear button shows over an empty field too";
}

// The field is inset 10 on each side and 5 top and bottom: 375 - 20 = 355 wide, 40 - 10 = 30 tall.
// The left view is a 30 by 30 square, and the clear button's right edge sits 10 inside the
// field's.
TEST_F(SearchBarTest, LayoutInsetsTheFieldAndPlacesTheClearButtonInsideIt)
{
    const QRectF field = _bar->searchTextField()->frame();
    EXPECT_EQ(field, QRectF(10, 5, 355, 30));
    EXPECT_EQ(_bar->leftView()->frame(), QRectF(0, 0, 30, 30));
    EXPECT_EQ(_bar->cancelButton()->frame().right(), field.right() - 10);
    EXPECT_EQ(_bar->cancelButton()->frame().top(), field.top());
    EXPECT_EQ(_bar->searchTextField()->placeholder(), QStringLiteral("搜索"));
    EXPECT_TRUE(_bar->searchTextField()->enablesReturnKeyAutomatically());
}

// A search screen with the back item its subclasses put in the bar.
class ListScreen : public watchlist::BaseSearchScreen {
public:
    void viewDidLoad() override
    {
        watchlist::BaseSearchScreen::viewDidLoad();
        // Puts the back item in the bar; the test taps it later.
        setBackNavigationItem();
    }
    // Forty rows give the table enough content to scroll by 100.
    int numberOfRowsInSection(ui::TableView *, int) override { return 40; }
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *, const ui::IndexPath &) override
    {
        return new ui::TableViewCell();
    }
};

TEST(BaseSearchScreenTest, ScrollingResignsAndBackPopsWithoutAnimation)
{
    qmres::init();
    ui::Window window;
    auto *root = new ui::ViewController();
    auto *nav = new ui::NavigationController(root);
    window.setRootViewController(nav);
    window.makeKeyAndVisible();
    auto *screen = new ListScreen();
    nav->pushViewController(screen, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->isViewLoaded() && screen->view()->isVisible(); }, 3000));
    screen->view()->layoutIfNeeded();
    EXPECT_EQ(screen->searchBar()->frame(), QRectF(0, 0, 375, 40));
    EXPECT_EQ(screen->tableView()->frame().top(), 40);
    // A later subview is drawn over an earlier one.
    EXPECT_GT(screen->view()->subviews().indexOf(screen->tableView()),
              screen->view()->subviews().indexOf(screen->searchBar()))
        << "the list lies above the bar";

    screen->searchBar()->searchTextField()->becomeFirstResponder();
    screen->tableView()->setContentOffset(QPointF(0, 100));
    EXPECT_TRUE(screen->searchBar()->searchTextField()->isFirstResponder()) << "an offset set by code is no scroll";
    ui::TableView *table = screen->tableView();
    const QPoint from(100, 300);
    // Drags upward 100 in five steps of 20, the way a user scrolls. That resigns the field, unlike
    // a content offset set by code.
    qmtest::Finger(table).press(from);
    for (int step = 1; step <= 5; ++step)
        qmtest::Finger(table).move(from - QPoint(0, 20 * step));
    qmtest::Finger(table).release(from - QPoint(0, 100));
    EXPECT_FALSE(screen->searchBar()->searchTextField()->isFirstResponder());

    // With real animations turned on, the back tap must start none. Instant animations are
    // restored afterwards for later tests.
    ui::Animation::setInstant(false);
    qmtest::tap(screen->navigationItem()->leftBarButtonItem()->customView());
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_EQ(ui::Animation::runningCount(), 0) << "the pop is not animated";
    ui::Animation::setInstant(true);
}

} // namespace
