// The card-flip page view: resting transforms of the four cards, the drag table
// (flip, return, sideways, tap, downwards), its touch notices, and a flip that a new
// drag interrupts.
#include "Classes/Headlines/FlipCardDeckView.h"
#include "Classes/Headlines/FlipCardView.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TouchTracker.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"

#include <QApplication>
#include <QtMath>

#include <gtest/gtest.h>

namespace {

using Phase = ui::Touch::Phase;

class FlipCardDeckViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qmres::init();
        _window = std::make_unique<ui::Window>();
        auto *root = new ui::ViewController();
        _window->setRootViewController(root);
        _window->makeKeyAndVisible();
        _views = new headlines::FlipCardDeckView(QRectF(0, 40, 375, 520), {}, root->view());
        _window->layoutIfNeeded();
        auto &center = foundation::NotificationCenter::defaultCenter();
        for (const char *name : {"PageViewsBeginTouch", "PageViewsEndTouch"}) {
            const QString notice = QString::fromLatin1(name);
            _observers.append(center.addObserver(notice, nullptr, [this, notice](const foundation::Notification &) {
                _notices.append(notice);
            }));
        }
    }
    void TearDown() override
    {
        for (auto id : _observers)
            foundation::NotificationCenter::defaultCenter().removeObserver(id);
        ui::Animation::setInstant(true);
        _window.reset();
    }

    // A finger through the window, at points of the deck.
    void drag(QPointF from, QPointF to)
    {
        qmtest::Finger finger(_views);
        finger.press(from);
        if (to != from) {
            finger.move((from + to) / 2);
            finger.move(to);
        }
        finger.release(to);
    }

    static qreal scaleOf(const QTransform &t) { return t.m22(); }
    static qreal shiftOf(const QTransform &t) { return t.dx(); }

    std::unique_ptr<ui::Window> _window;
    headlines::FlipCardDeckView *_views = nullptr;
    QStringList _notices;
    QList<foundation::NotificationCenter::ObserverId> _observers;
};

TEST_F(FlipCardDeckViewTest, CardsRestSqueezedAndShiftedBackToFront)
{
    const QList<headlines::FlipCardView *> &items = _views->cards();
    ASSERT_EQ(items.size(), 4);
    const qreal scales[] = {0.8, 0.85, 0.9, 0.95};
    const qreal shifts[] = {0, 10, 20, 30};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(scaleOf(items.at(i)->transform()), scales[i], 1e-9) << i;
        EXPECT_NEAR(shiftOf(items.at(i)->transform()), shifts[i], 1e-9) << i;
        EXPECT_DOUBLE_EQ(items.at(i)->transform().m11(), 1) << i;
        EXPECT_EQ(items.at(i)->frame(), QRectF(0, 10, 375 - 30, 520 - 20)) << i;
        EXPECT_EQ(items.at(i)->backgroundColor(), QColor(32, 39, 65));
        EXPECT_EQ(items.at(i)->isHidden(), i == 0) << i;
    }
    headlines::FlipCardView *front = _views->frontItem();
    EXPECT_EQ(front->imageView()->frame(), QRectF(0, 0, 345, 200));
    EXPECT_EQ(front->titleLabel()->frame(), QRectF(23, 220, 345 - 46, 16));
    EXPECT_DOUBLE_EQ(front->timeLabel()->frame().top(), 246);
    // The content starts 10 under the time and is as tall as its text: one line here, however
    // much room the card leaves above its buttons.
    const qreal lineHeight = front->contentLabel()->sizeThatFits(QSizeF(345 - 46, 1000)).height();
    EXPECT_EQ(front->contentLabel()->frame(), QRectF(23, 266, 345 - 46, lineHeight));
    EXPECT_LT(lineHeight, 30) << "one line of 14-point text";
    EXPECT_EQ(front->influenceButton()->frame(), QRectF(10, 500 - 42, 325.0 / 3, 32));
    EXPECT_NEAR(front->themeButton()->frame().right(), 335, 1e-9);
    EXPECT_FALSE(front->imageView()->image().isNull()) << "eg3.jpg ships with the app";
    qmtest::saveScreenshot(_window.get(), QStringLiteral("headline_card_flip"));
}

TEST_F(FlipCardDeckViewTest, ALongerContentGrowsDownwardsFromUnderTheTime)
{
    headlines::FlipCardView *front = _views->frontItem();
    const qreal oneLine = front->contentLabel()->frame().height();
    front->contentLabel()->setText(QStringLiteral("头条摘要").repeated(40));
    front->setNeedsLayout();
    front->layoutIfNeeded();
    const QRectF content = front->contentLabel()->frame();
    EXPECT_EQ(content.top(), 266);
    EXPECT_EQ(content.width(), 345 - 46);
    EXPECT_EQ(content.height(), front->contentLabel()->sizeThatFits(QSizeF(content.width(), 1000)).height());
    EXPECT_GT(content.height(), 3 * oneLine) << "wrapped over several lines";
}

TEST_F(FlipCardDeckViewTest, DragTable)
{
    struct Case {
        const char *name;
        QPointF to; // from (150, 300)
        bool flips;
    };
    const Case cases[] = {
        {"tap", {150, 300}, false},
        {"60 up flips", {150, 240}, true},
        {"40 up returns", {150, 260}, false},
        {"sideways", {230, 290}, false},
        {"60 down returns", {150, 360}, false},
    };
    for (const Case &c : cases) {
        _notices.clear();
        headlines::FlipCardView *front = _views->frontItem();
        headlines::FlipCardView *behind = _views->cards().at(2);
        drag({150, 300}, c.to);
        EXPECT_EQ(_notices, (QStringList{QStringLiteral("PageViewsBeginTouch"), QStringLiteral("PageViewsEndTouch")}))
            << c.name;
        if (c.flips) {
            EXPECT_EQ(_views->frontItem(), behind) << c.name;
            EXPECT_EQ(_views->cards().first(), front) << c.name;
            EXPECT_TRUE(front->isHidden()) << c.name;
            EXPECT_NEAR(scaleOf(front->transform()), 0.8, 1e-9) << c.name;
            EXPECT_NEAR(shiftOf(front->transform()), 0, 1e-9) << c.name;
        } else {
            EXPECT_EQ(_views->frontItem(), front) << c.name;
        }
        EXPECT_NEAR(scaleOf(_views->frontItem()->transform()), 0.95, 1e-9) << c.name;
        EXPECT_NEAR(shiftOf(_views->frontItem()->transform()), 30, 1e-9) << c.name;
        for (int i = 1; i < 4; ++i)
            EXPECT_FALSE(_views->cards().at(i)->isHidden()) << c.name << i;
    }
}

TEST_F(FlipCardDeckViewTest, AVerticalDragTiltsAndMovesTheFrontCardWhileASidewaysOneDoesNot)
{
    ui::TouchTracker *tracker = _views->touchTracker();
    headlines::FlipCardView *front = _views->frontItem();
    // Through the window: the card follows the finger up and back down.
    qmtest::Finger finger(_views);
    finger.press({150, 300});
    for (const QPointF &at : {QPointF(155, 270), QPointF(150, 200), QPointF(152, 285)}) {
        SCOPED_TRACE(at.y());
        finger.move(at);
        const QTransform expected = QTransform().rotateRadians(M_PI / 48).translate(0, at.y() - 300);
        EXPECT_NEAR(front->transform().m11(), expected.m11(), 1e-9);
        EXPECT_NEAR(front->transform().m12(), expected.m12(), 1e-9);
        EXPECT_NEAR(front->transform().dx(), expected.dx(), 1e-9);
        EXPECT_NEAR(front->transform().dy(), expected.dy(), 1e-9);
    }
    finger.release({152, 285});
    EXPECT_EQ(_views->frontItem(), front) << "15 up returns";

    const QTransform rest = front->transform();
    tracker->send(Phase::Began, {150, 300});
    tracker->send(Phase::Moved, {150, 295}); // under 10 pt
    EXPECT_EQ(front->transform(), rest);
    tracker->send(Phase::Moved, {180, 280}); // more sideways than vertical
    EXPECT_EQ(front->transform(), rest);
    tracker->send(Phase::Ended, {180, 280});
    EXPECT_EQ(front->transform(), rest);
}

TEST_F(FlipCardDeckViewTest, AFlipInterruptedByANewDragChangesNothing)
{
    ui::Animation::setInstant(false);
    headlines::FlipCardView *front = _views->frontItem();
    const QList<headlines::FlipCardView *> order = _views->cards();
    _views->nextPage();
    drag({150, 300}, {150, 280}); // takes the card before the flip has ended
    ui::Animation::finishAll();
    EXPECT_EQ(_views->cards(), order);
    EXPECT_EQ(_views->frontItem(), front);
    EXPECT_FALSE(front->isHidden());
    EXPECT_NEAR(scaleOf(front->transform()), 0.95, 1e-9);

    _views->nextPage();
    ui::Animation::finishAll(); // the flip ends, then the restacking
    ui::Animation::finishAll();
    EXPECT_EQ(_views->cards().first(), front);
    EXPECT_EQ(_views->frontItem(), order.at(2));
}

} // namespace
