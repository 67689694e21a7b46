// The base screen: bar items and their insets, the back action, the text-and-image
// control, the loading view, the bar's look, rotation answers and memory-warning rebinding.
#include "Classes/Core/BaseUI/NavigationStackScreen.h"
#include "Classes/Core/BaseUI/BaseScreen.h"
#include "Classes/Core/BaseUI/NetworkLoadingView.h"
#include "ScreenTest.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationItem.h"
#include "tests/support/TestHelpers.h"

#include <QMarginsF>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <QFontMetricsF>

namespace {

using baseui_test::ScreenTest;

// A screen that records what its bar buttons and memory warnings do.
class RecordingScreen : public core::baseui::BaseScreen {
public:
    // Holds each sender handed to rightButtonClick, in tap order, so a test can check both how
    // many taps arrived and which button sent them.
    QList<ui::View *> rightSenders;
    // Raised only by the callback given to bindSubscribersAfterMemoryWarning, so it stays 0 until
    // that callback has actually run.
    int binds = 0;

protected:
    // The base viewDidLoad runs first so its own setup is in place before the title and background
    // are set; the title is what NavigationBarTakesTheDarkLook expects the bar to display.
    void viewDidLoad() override
    {
        core::baseui::BaseScreen::viewDidLoad();
        setTitle(QStringLiteral("自选"));
        view()->setBackgroundColor(Qt::black);
    }
    void rightButtonClick(ui::View *sender) override { rightSenders.append(sender); }
    // The base handler runs before the counting callback is registered;
    // MemoryWarningRebindsOnTheMainThreadLater relies on that callback running only after a delay.
    void didReceiveMemoryWarning() override
    {
        core::baseui::BaseScreen::didReceiveMemoryWarning();
        bindSubscribersAfterMemoryWarning([this] { ++binds; });
    }
};

// Yields null when the screen has no left item or when that item's custom view is not a
// ui::Button, because qobject_cast gives null on a type mismatch, so every caller asserts before
// tapping.
ui::Button *leftButton(ui::ViewController *screen)
{
    auto *item = screen->navigationItem()->leftBarButtonItem();
    return item ? qobject_cast<ui::Button *>(item->customView()) : nullptr;
}

ui::Button *rightButton(ui::ViewController *screen)
{
    auto *item = screen->navigationItem()->rightBarButtonItem();
    return item ? qobject_cast<ui::Button *>(item->customView()) : nullptr;
}

// Only direct children that are visible are collected, so a hidden or nested NetworkLoadingView is
// not counted and a result of size 1 means exactly one loading view shows on the root.
QList<core::baseui::NetworkLoadingView *> loadingViewsOn(ui::View *view)
{
    QList<core::baseui::NetworkLoadingView *> shown;
    for (auto *child : view->findChildren<core::baseui::NetworkLoadingView *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible())
            shown.append(child);
    }
    return shown;
}

class BaseScreenTest : public ScreenTest {
protected:
    // The screen is wrapped in a NavigationStackScreen and made the window's root so it has a
    // navigation item and bar; settle() lets loading and layout finish before each test body reads
    // frames.
    void SetUp() override
    {
        ScreenTest::SetUp();
        screen = new RecordingScreen();
        navigation = new core::baseui::NavigationStackScreen(screen);
        window().setRootViewController(navigation);
        settle();
    }

    // QPointer turns null if the window destroys the controllers, rather than leaving a dangling
    // pointer.
    QPointer<RecordingScreen> screen;
    QPointer<core::baseui::NavigationStackScreen> navigation;
};

} // namespace

TEST_F(BaseScreenTest, BarItemInsetsFollowTheSideAndTitleLength)
{
    struct Case {
        const char *name;
        bool isLeft;
        QString title; // empty: an image item
        QMarginsF content;
        QMarginsF image;
        QMarginsF title_;
        qreal width = 50; // wider where the title would be cut; 0: any width that shows it whole
    };
    // QMarginsF is left, top, right, bottom.
    const Case cases[] = {
        {"left image", true, {}, {-20, 0, 0, 0}, {-20, 0, 0, 0}, {-30, 0, 0, 0}},
        {"left one character", true, "返", {-20, 0, 0, 0}, {-20, 0, 0, 0}, {-20, 0, 0, 0}, 55},
        {"left two characters", true, "返回", {-20, 0, 0, 0}, {-20, 0, 0, 0}, {-10, 0, 0, 0}, 60},
        {"left four characters", true, "全部已读", {-20, 0, 0, 0}, {-20, 0, 0, 0}, {10, 0, 0, 0}, 70},
        {"right image", false, {}, {0, 0, -20, 0}, {0, 0, -20, 0}, {0, 0, -30, 0}},
        {"right two characters", false, "编辑", {0, 0, -20, 0}, {0, 0, -20, 0}, {0, 0, -10, 0}, 60},
        {"right three characters", false, "ABC", {0, 0, -20, 0}, {0, 0, -20, 0}, {0, 0, 0, 0}, 0},
        {"right four characters", false, "添加日历", {0, 0, -20, 0}, {0, 0, -20, 0}, {0, 0, 10, 0}, 70},
    };
    // All cases run one after another on the same screen, so each setter must replace whatever
    // item the previous case put on that side.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QColor color(90, 150, 255);
        if (c.isLeft && c.title.isEmpty())
            screen->setLeftNavigationItemBarImage(ui::Image::named("message.png"));
        else if (c.isLeft)
            screen->setLeftNavigationItemBarTitle(c.title, color);
        else if (c.title.isEmpty())
            screen->setRightNavigationItemBarImage(ui::Image::named("message.png"));
        else
            screen->setRightNavigationItemBarTitle(c.title, color);
        ui::Button *button = c.isLeft ? leftButton(screen) : rightButton(screen);
        ASSERT_NE(button, nullptr);
        // A width of 0 skips the size check, while the height is still checked on the next line.
        if (c.width > 0) {
            EXPECT_EQ(button->frame().size(), QSizeF(c.width, 30));
        }
        EXPECT_EQ(button->frame().height(), 30);
        if (!c.title.isEmpty()) {
            // The drawn title must fit inside the frame and be exactly as wide as the text's
            // advance, so it is neither cut nor elided.
            const QRectF drawn = button->titleRect();
            EXPECT_GE(drawn.left(), 0) << "the title is drawn whole";
            EXPECT_LE(drawn.right(), button->frame().width());
            EXPECT_EQ(drawn.width(), QFontMetricsF(button->titleFont()).horizontalAdvance(c.title));
        }
        EXPECT_EQ(button->titleFont().pixelSize(), 15);
        // Content and image insets are the same -20 on the item's own side in every case; only the
        // title inset moves, in steps of 10 per character: image -30, one -20, two -10, three 0,
        // four +10, so the two-character back title gets a left inset of -10.
        EXPECT_EQ(button->contentEdgeInsets(), c.content);
        EXPECT_EQ(button->imageEdgeInsets(), c.image);
        EXPECT_EQ(button->titleEdgeInsets(), c.title_);
        EXPECT_EQ(button->title(), c.title);
        if (!c.title.isEmpty())
            EXPECT_EQ(button->titleColor(), color);
        else
            EXPECT_FALSE(button->image().isNull());
    }
}

TEST_F(BaseScreenTest, BackItemPopsAPushedScreenAndDismissesARoot)
{
    auto *pushed = new RecordingScreen();
    navigation->pushViewController(pushed, false);
    // The back item is set after the push, and settle() lays it out before it is looked up and
    // tapped.
    pushed->setBackNavigationItem();
    settle();
    ASSERT_EQ(navigation->viewControllers().size(), 2);
    ui::Button *back = leftButton(pushed);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->image().name(), ui::Image::named("back.png").name());
    qmtest::saveScreenshot(&window(), "baseui_pushed_screen_with_back_item");

    tap(back);
    // qWaitFor is used because the pop may finish after the tap returns rather than during it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->viewControllers().size() == 1; }));

    // The root of a presented stack dismisses its stack.
    auto *modal = new RecordingScreen();
    auto *modalNavigation = new core::baseui::NavigationStackScreen(modal);
    // The modal stack is presented without animation; its root then gets a back item, which for a
    // root dismisses the presented stack instead of popping.
    screen->presentViewController(modalNavigation, false);
    modal->setBackNavigationItem();
    settle();
    ASSERT_EQ(screen->presentedViewController(), modalNavigation);
    tap(leftButton(modal));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->presentedViewController() == nullptr; }));
}

TEST_F(BaseScreenTest, RightItemTapReachesTheScreenWithTheButton)
{
    screen->setRightNavigationItemBarTitle(QStringLiteral("编辑"), Qt::white);
    settle();
    ui::Button *edit = rightButton(screen);
    ASSERT_NE(edit, nullptr);
    tap(edit);
    ASSERT_EQ(screen->rightSenders.size(), 1);
    EXPECT_EQ(screen->rightSenders.first(), edit);
}

TEST_F(BaseScreenTest, TapAfterTheScreenIsGoneDoesNothing)
{
    // Counts outside the screen, so a tap that still reached it would show.
    class CountingScreen : public core::baseui::BaseScreen {
    public:
        // The counter lives in the caller, so it can still be read after the screen is deleted.
        explicit CountingScreen(int *taps) : _taps(taps) {}
        void rightButtonClick(ui::View *) override { ++*_taps; }

    private:
        int *_taps;
    };
    int taps = 0;
    auto *orphan = new CountingScreen(&taps);
    // The button is owned by the unique_ptr, not by the screen, so it outlives the deletion of
    // orphan below.
    std::unique_ptr<ui::Button> button(orphan->createButton(false, 2));
    // On show over the stack, where a finger reaches it.
    window().addSubview(button.get());
    // Only the origin changes to (100, 300); the size stays as createButton made it.
    button->setFrame(QRectF(QPointF(100, 300), button->frame().size()));
    button->show();
    tap(button.get());
    ASSERT_EQ(taps, 1) << "the button is wired to the screen";

    // Once the screen is deleted, a second tap must not reach it, so the count stays at 1.
    delete orphan;
    tap(button.get());
    EXPECT_EQ(taps, 1);
}

TEST_F(BaseScreenTest, TitleImageControlIsMadeOnceThenOnlyUpdated)
{
    const ui::Image add = ui::Image::named("message.png");
    const ui::Image remove = ui::Image::named("message_unread.png");
    screen->setRightNavigationItemBarImage(add, QStringLiteral("登出"), Qt::white);
    settle();
    ui::Button *control = screen->rightTitleImageButton();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(rightButton(screen), control);
    // The label and image view are found by the tag constants, not by their position among the
    // subviews.
    auto *label = qobject_cast<ui::Label *>(control->viewWithTag(core::baseui::BaseScreen::kTitleImageLabelTag));
    auto *imageView = qobject_cast<ui::ImageView *>(control->viewWithTag(core::baseui::BaseScreen::kTitleImageImageTag));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(imageView, nullptr);
    const qreal textWidth = ui::Label::widthOfText(QStringLiteral("登出"), label->font());
    // The width is the text width plus the 5-point gap checked below plus 12, and the height is
    // 30.
    EXPECT_EQ(control->frame().size(), QSizeF(textWidth + 5 + 12, 30));
    control->layoutIfNeeded();
    EXPECT_EQ(imageView->frame().left(), label->frame().right() + 5);
    // The image is centred vertically in the 30-point height.
    EXPECT_DOUBLE_EQ(imageView->frame().center().y(), 15);
    qmtest::saveScreenshot(&window(), "baseui_title_image_control");

    // A second call reuses the same control: the text and image change, but the colour and the
    // size stay as computed from the first text.
    screen->setRightNavigationItemBarImage(remove, QStringLiteral("登入"), Qt::red);
    settle();
    EXPECT_EQ(screen->rightTitleImageButton(), control);
    EXPECT_EQ(rightButton(screen), control);
    EXPECT_EQ(label->text(), QStringLiteral("登入"));
    EXPECT_EQ(label->textColor(), QColor(Qt::white)); // the colour stays as first made
    EXPECT_EQ(imageView->image(), remove);
    EXPECT_EQ(control->frame().size(), QSizeF(textWidth + 5 + 12, 30));

    // A tap on the reused control reaches rightButtonClick with the control as sender.
    tap(control);
    ASSERT_EQ(screen->rightSenders.size(), 1);
    EXPECT_EQ(screen->rightSenders.first(), control);
}

TEST_F(BaseScreenTest, LoadingViewIsShownOnceAndGoneAfterHide)
{
    ui::View *root = screen->view();
    // This view is created before any show, so the z-order check can see where the loading view is
    // placed.
    auto *before = new ui::View(root);
    // Hiding before anything is shown is a no-op, and the accessor stays null.
    screen->hideLoadingView(); // nothing shown yet: nothing happens
    EXPECT_EQ(screen->loadingView(), nullptr);

    // Three shows in a row still leave exactly one visible loading view, which the next asserts
    // check.
    for (int i = 0; i < 3; ++i)
        screen->showLoadingView();
    settle();
    const auto shown = loadingViewsOn(root);
    ASSERT_EQ(shown.size(), 1);
    core::baseui::NetworkLoadingView *loading = shown.first();
    EXPECT_EQ(screen->loadingView(), loading);
    // The loading view covers the whole root view.
    EXPECT_EQ(loading->frame(), root->bounds());
    // Above what was there when shown; what comes later lies above it.
    const auto stack = root->subviews();
    EXPECT_GT(stack.indexOf(loading), stack.indexOf(before));
    auto *after = new ui::View(root);
    root->addSubview(after);
    EXPECT_GT(root->subviews().indexOf(after), root->subviews().indexOf(loading));

    ui::ImageView *animation = loading->loadingImageView();
    EXPECT_TRUE(animation->isAnimating());
    // Six frames, named 1.png through 6.png in order, play over 0.6 s, so each frame shows for 0.1
    // s.
    ASSERT_EQ(animation->animationImages().size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(animation->animationImages().at(i), ui::Image::named(QStringLiteral("%1.png").arg(i + 1)));
    EXPECT_FALSE(animation->animationImages().first().isNull());
    EXPECT_DOUBLE_EQ(animation->animationDuration(), 0.6);
    loading->layoutIfNeeded();
    // 375 × 8 / 15 gives a 200-point square, centred in the loading view.
    EXPECT_DOUBLE_EQ(animation->frame().width(), 375.0 * 8 / 15);
    EXPECT_DOUBLE_EQ(animation->frame().height(), 375.0 * 8 / 15);
    EXPECT_EQ(animation->frame().center(), loading->bounds().center());
    EXPECT_DOUBLE_EQ(loading->backgroundView()->alpha(), 0.6);
    qmtest::saveScreenshot(&window(), "baseui_loading_view");

    // After a hide, no visible loading view is left on the root and the accessor is null again.
    screen->hideLoadingView();
    settle();
    EXPECT_TRUE(loadingViewsOn(root).isEmpty());
    EXPECT_EQ(screen->loadingView(), nullptr);
    screen->hideLoadingView(); // twice is harmless
}

TEST_F(BaseScreenTest, LoadingMessageIsShownBelowTheAnimation)
{
    screen->showLoadingViewWithMessage(QStringLiteral("正在提交中..."));
    settle();
    core::baseui::NetworkLoadingView *loading = screen->loadingView();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->text(), QStringLiteral("正在提交中..."));
    EXPECT_TRUE(loading->loadingLabel()->isVisible());
    loading->layoutIfNeeded();
    // The label's top lies below the image's bottom, so the message never overlaps the animation.
    EXPECT_GT(loading->loadingLabel()->frame().top(), loading->loadingImageView()->frame().bottom());
    qmtest::saveScreenshot(&window(), "baseui_loading_view_with_message");

    // A plain show replaces it without a message.
    screen->showLoadingView();
    settle();
    // The label of the current loading view is hidden, and a single view is still counted on the
    // root.
    EXPECT_FALSE(screen->loadingView()->loadingLabel()->isVisible());
    EXPECT_EQ(loadingViewsOn(screen->view()).size(), 1);
}

TEST_F(BaseScreenTest, NavigationBarTakesTheDarkLook)
{
    ui::NavigationBar *bar = navigation->navigationBar();
    EXPECT_EQ(bar->titleTextColor(), QColor(255, 255, 255));
    EXPECT_TRUE(bar->titleFont().bold());
    EXPECT_EQ(bar->titleFont().pixelSize(), 18);
    // The bar's background is a single pixel of (40, 40, 40), the same colour navigationColor
    // reports.
    EXPECT_EQ(bar->backgroundImage().toImage().size(), QSize(1, 1));
    EXPECT_EQ(bar->backgroundImage().toImage().pixelColor(0, 0), QColor(40, 40, 40));
    EXPECT_EQ(bar->displayedTitle(), QStringLiteral("自选"));
    EXPECT_EQ(screen->navigationColor(), QColor(40, 40, 40));
    EXPECT_EQ(screen->preferredStatusBarStyle(), 1);
}

// The label comes back with no parent and placeholder text, so the test owns it through the
// unique_ptr.
TEST_F(BaseScreenTest, LabelFactoryLeavesTheLabelToTheCaller)
{
    std::unique_ptr<ui::Label> label(
        screen->createLabelWithFont(ui::Font::systemFontOfSize(13), Qt::red, Qt::AlignHCenter));
    EXPECT_EQ(label->text(), QStringLiteral("11111"));
    EXPECT_EQ(label->parent(), nullptr);
    EXPECT_EQ(label->textColor(), QColor(Qt::red));
    EXPECT_EQ(label->textAlignment(), Qt::AlignHCenter);
}

TEST_F(BaseScreenTest, ScreensInATabStayPortrait)
{
    EXPECT_FALSE(screen->shouldAutorotate());
    EXPECT_EQ(screen->supportedInterfaceOrientations(), 30);
    EXPECT_FALSE(navigation->shouldAutorotate());
    EXPECT_EQ(navigation->supportedInterfaceOrientations(), 2);
    struct Case {
        int orientation;
        bool navigationAllows;
    };
    // The screen allows all four orientations, while the navigation stack allows only the two
    // portrait ones.
    for (const Case c : {Case{core::baseui::BaseScreen::kOrientationPortrait, true},
                         Case{core::baseui::BaseScreen::kOrientationPortraitUpsideDown, true},
                         Case{core::baseui::BaseScreen::kOrientationLandscapeLeft, false},
                         Case{core::baseui::BaseScreen::kOrientationLandscapeRight, false}}) {
        SCOPED_TRACE(c.orientation);
        EXPECT_TRUE(screen->shouldAutorotateToInterfaceOrientation(c.orientation));
        EXPECT_EQ(navigation->shouldAutorotateToInterfaceOrientation(c.orientation), c.navigationAllows);
    }
}

// The manual animation clock lets the test place the warning's delay exactly; the scope guard
// restores the previous clock mode even when an assertion returns early.
TEST_F(BaseScreenTest, MemoryWarningRebindsOnTheMainThreadLater)
{
    const bool wasManual = ui::Animation::manualClock();
    ui::Animation::setManualClock(true);
    const auto restore = qScopeGuard([wasManual] { ui::Animation::setManualClock(wasManual); });
    ui::Application::sharedApplication().sendMemoryWarning();
    // At 0.99 s the callback has not run; 0.02 s more brings the clock to 1.01 s, where it must
    // have run, so the delay lies between those two times.
    ui::Animation::advanceClock(0.99);
    settle();
    EXPECT_EQ(screen->binds, 0); // not at once: after the delay
    ui::Animation::advanceClock(0.02);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->binds == 1; }, 5000));
}
