// What a view draws past its frame: its widget grows by exactly that, its frame, size and
// touches do not; the growth goes when the view clips, or what reached out is hidden or
// removed; what lies on the outsets is painted and repainted; and the ink is measured
// once, when it is about to be painted, not while views are made and set up.
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <QPair>

#include <functional>

namespace {

constexpr int kWaitMs = 3000;

// Measures everything marked so far, as the event loop does before a paint.
void measureInk()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
}

// What the window shows, as flushed to the screen.
QImage onScreen(const QWidget &window)
{
    return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether the window shows `color` at `point` once it has painted.
bool showsSoon(const QWidget &window, QPoint point, const QColor &color)
{
    return QTest::qWaitFor([&] { return onScreen(window).pixelColor(point) == color; }, kWaitMs);
}

// A white window holding a plain view; the view's child reaches out of it as a case says.
class InkOutsets : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setFrame(0, 0, 300, 200);
        window.setBackgroundColor(Qt::white);
        holder = new ui::View(&window);
        holder->setFrame(100, 60, 100, 80);
        spilling = new ui::View(holder);
        spilling->setBackgroundColor(Qt::red);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The holder's widget in the window's coordinates, outsets included.
    [[nodiscard]] QRect holderWidget() const { return holder->QWidget::geometry(); }

    ui::View window;
    ui::View *holder = nullptr;
    ui::View *spilling = nullptr;
};

struct Spill {
    const char *name;
    QRectF childFrame; // in the holder's bounds, which are 100 x 80
    QMargins outsets;  // what it reaches past them
};

class InkOutsetsSpill : public InkOutsets, public ::testing::WithParamInterface<Spill> {};

TEST_P(InkOutsetsSpill, TheWidgetGrowsByExactlyTheSpillAndTheFrameStays)
{
    const Spill spill = GetParam();
    spilling->setFrame(spill.childFrame);
    measureInk();
    EXPECT_EQ(holder->frame(), QRectF(100, 60, 100, 80));
    EXPECT_EQ(holder->size(), QSize(100, 80));
    EXPECT_EQ(holder->rect(), QRect(0, 0, 100, 80));
    EXPECT_EQ(holder->bounds(), QRectF(0, 0, 100, 80));
    EXPECT_EQ(spilling->frame(), spill.childFrame);
    EXPECT_EQ(holder->inkOutsets(), spill.outsets);
    EXPECT_EQ(holderWidget(), QRect(100, 60, 100, 80).marginsAdded(spill.outsets));
    // The child keeps its place on screen, whichever way its holder's widget grew.
    EXPECT_EQ(spilling->convertRect(spilling->bounds(), &window), spill.childFrame.translated(100, 60));
    EXPECT_EQ(spilling->QWidget::mapTo(&window, QPoint()), spill.childFrame.topLeft().toPoint() + QPoint(100, 60));
    // What shows there is the child's, all of it.
    const QRect child = spill.childFrame.translated(100, 60).toRect();
    EXPECT_TRUE(showsSoon(window, child.topLeft(), Qt::red));
    EXPECT_TRUE(showsSoon(window, child.bottomRight(), Qt::red));
}

INSTANTIATE_TEST_SUITE_P(
    Sides, InkOutsetsSpill,
    ::testing::Values(Spill{"Inside", QRectF(10, 10, 20, 20), QMargins()},
                      Spill{"Left", QRectF(-30, 10, 50, 20), QMargins(30, 0, 0, 0)},
                      Spill{"Top", QRectF(10, -12, 20, 20), QMargins(0, 12, 0, 0)},
                      Spill{"Right", QRectF(90, 10, 25, 20), QMargins(0, 0, 15, 0)},
                      Spill{"Bottom", QRectF(10, 70, 20, 30), QMargins(0, 0, 0, 20)},
                      Spill{"EverySide", QRectF(-5, -6, 112, 94), QMargins(5, 6, 7, 8)}),
    [](const ::testing::TestParamInfo<Spill> &info) { return std::string(info.param.name); });

// A grandchild reaching out of its parent and out of the holder widens both, each by what
// reaches past its own bounds.
TEST_F(InkOutsets, WhatAGrandchildReachesWidensEveryAncestorThatDoesNotClip)
{
    spilling->setFrame(-10, 10, 40, 20);
    auto *grandchild = new ui::View(spilling);
    grandchild->setBackgroundColor(Qt::blue);
    grandchild->setFrame(-15, -20, 10, 10);
    measureInk();
    EXPECT_EQ(spilling->inkOutsets(), QMargins(15, 20, 0, 0));
    EXPECT_EQ(holder->inkOutsets(), QMargins(25, 10, 0, 0));
    EXPECT_EQ(grandchild->convertRect(grandchild->bounds(), &window), QRectF(75, 50, 10, 10));
    EXPECT_TRUE(showsSoon(window, QPoint(80, 55), Qt::blue));
}

// A widget that is not a view (a line edit) is placed by its owner in its holder's bounds, and
// reads its place there: the holder's widget keeps its corner at the bounds' corner, reaching
// past them only right and down. So every move of the owner lands where it asks, also one to
// the very point the widget stands at after the holder's content reached out; once the widget
// goes, the holder reaches out on every side again.
TEST_F(InkOutsets, AWidgetThatIsNotAViewLandsWhereItsOwnerMovesIt)
{
    auto *edit = new QLineEdit(holder);
    edit->setGeometry(10, 20, 60, 24); // by its owner, in the holder's bounds
    edit->show();
    measureInk();
    const auto inBounds = [&] {
        return QPointF(edit->mapTo(&window, QPoint())) - holder->convertPoint(QPointF(0, 0), &window);
    };
    ASSERT_EQ(inBounds(), QPointF(10, 20));

    // The holder's content reaches past every side.
    spilling->setFrame(-15, -25, 130, 110);
    measureInk();
    EXPECT_EQ(holder->inkOutsets(), QMargins(0, 0, 15, 5));
    EXPECT_EQ(inBounds(), QPointF(10, 20));
    EXPECT_EQ(edit->pos(), QPoint(10, 20)) << "its place reads in the bounds";

    const QPoint last = edit->pos();
    edit->move(last); // by its owner, to where it stands
    EXPECT_EQ(inBounds(), QPointF(last));
    edit->move(edit->pos() + QPoint(5, 6));
    EXPECT_EQ(inBounds(), QPointF(last + QPoint(5, 6)));
    edit->setGeometry(QRect(QPoint(0, 0), edit->size()));
    EXPECT_EQ(inBounds(), QPointF(0, 0));

    delete edit;
    measureInk();
    EXPECT_EQ(holder->inkOutsets(), QMargins(15, 25, 15, 5));
    EXPECT_EQ(spilling->convertRect(spilling->bounds(), &window), QRectF(85, 35, 130, 110));
}

struct Withdrawal {
    const char *name;
    std::function<void(ui::View *holder, ui::View *spilling)> act;
};

class InkOutsetsGone : public InkOutsets, public ::testing::WithParamInterface<Withdrawal> {};

TEST_P(InkOutsetsGone, TheOutsetsGoAtOnceAndTheirPixelsWithThem)
{
    spilling->setFrame(-30, -10, 50, 40);
    measureInk();
    ASSERT_EQ(holder->inkOutsets(), QMargins(30, 10, 0, 0));
    ASSERT_TRUE(showsSoon(window, QPoint(75, 55), Qt::red));
    GetParam().act(holder, spilling);
    measureInk();
    EXPECT_EQ(holder->inkOutsets(), QMargins());
    EXPECT_EQ(holderWidget(), QRect(100, 60, 100, 80));
    EXPECT_EQ(holder->frame(), QRectF(100, 60, 100, 80));
    EXPECT_TRUE(showsSoon(window, QPoint(75, 55), Qt::white));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, InkOutsetsGone,
    ::testing::Values(Withdrawal{"Clip", [](ui::View *holder, ui::View *) { holder->setClipsToBounds(true); }},
                      Withdrawal{"Hide", [](ui::View *, ui::View *spilling) { spilling->setHidden(true); }},
                      Withdrawal{"Removal", [](ui::View *, ui::View *spilling) { spilling->removeFromSuperview(); }},
                      Withdrawal{"Deletion", [](ui::View *, ui::View *spilling) { delete spilling; }}),
    [](const ::testing::TestParamInfo<Withdrawal> &info) { return std::string(info.param.name); });

// A child sliding back inside leaves its holder's widget as it is for a moment, so a
// read-out moving along an edge places nothing again; then the outsets go.
TEST_F(InkOutsets, OutsetsLeftByAChildMovedInsideGoAMomentLater)
{
    spilling->setFrame(-30, 10, 50, 20);
    measureInk();
    ASSERT_EQ(holder->inkOutsets(), QMargins(30, 0, 0, 0));
    spilling->setFrame(-10, 10, 50, 20);
    measureInk();
    EXPECT_EQ(holder->inkOutsets(), QMargins(30, 0, 0, 0));
    spilling->setFrame(-40, 10, 50, 20);
    measureInk();
    EXPECT_EQ(holder->inkOutsets(), QMargins(40, 0, 0, 0)); // growing is at once
    spilling->setFrame(10, 10, 50, 20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return holder->inkOutsets().isNull(); }, kWaitMs));
    EXPECT_EQ(holderWidget(), QRect(100, 60, 100, 80));
    EXPECT_EQ(spilling->convertRect(spilling->bounds(), &window), QRectF(110, 70, 50, 20));
}

struct Repaint {
    const char *name;
    std::function<void(ui::View *spilling)> change;
    QColor expected; // at (75, 75) of the window, in the holder's outsets
};

class InkOutsetsRepaint : public InkOutsets, public ::testing::WithParamInterface<Repaint> {};

// What changes on the outsets shows in the window once it has painted again.
TEST_P(InkOutsetsRepaint, WhatChangesOnTheOutsetsIsPaintedAgain)
{
    spilling->setFrame(-40, 0, 60, 40);
    measureInk();
    ASSERT_TRUE(showsSoon(window, QPoint(75, 75), Qt::red));
    GetParam().change(spilling);
    EXPECT_TRUE(showsSoon(window, QPoint(75, 75), GetParam().expected))
        << qPrintable(onScreen(window).pixelColor(75, 75).name());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, InkOutsetsRepaint,
    ::testing::Values(
        Repaint{"Recoloured", [](ui::View *spilling) { spilling->setBackgroundColor(Qt::green); }, QColor(Qt::green)},
        Repaint{"MovedInside", [](ui::View *spilling) { spilling->setFrame(10, 0, 60, 40); }, QColor(Qt::white)},
        Repaint{"MovedFurtherOut", [](ui::View *spilling) { spilling->setFrame(-60, 10, 60, 40); }, QColor(Qt::red)}),
    [](const ::testing::TestParamInfo<Repaint> &info) { return std::string(info.param.name); });

// A one-line label shorter than its line draws the line whole, centred on its frame: the
// glyphs' pixels show below (and above) the frame in the window.
TEST(InkOutsetsLabel, ALabelsGlyphsShowPastItsFrame)
{
    ui::View window;
    window.setFrame(0, 0, 200, 100);
    window.setBackgroundColor(Qt::white);
    auto *label = new ui::Label(&window);
    QFont font = label->font();
    font.setPixelSize(40);
    label->setFont(font);
    label->setTextColor(Qt::black);
    label->setText(QStringLiteral("Hgjpqy"));
    label->setFrame(10, 40, 180, 12);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    measureInk();
    EXPECT_GT(label->inkOutsets().bottom(), 0);
    EXPECT_EQ(label->frame(), QRectF(10, 40, 180, 12));
    // Dark pixels in the window above and below the frame's rows.
    const auto darkOutside = [&window] {
        const QImage shot = onScreen(window);
        QPair<int, int> aboveAndBelow;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (shot.pixelColor(x, y).lightness() < 128) {
                    aboveAndBelow.first += y < 40;
                    aboveAndBelow.second += y >= 52;
                }
            }
        }
        return aboveAndBelow;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return darkOutside().second > 20; }, kWaitMs)) << "the descenders never showed";
    const QPair<int, int> dark = darkOutside();
    EXPECT_GT(dark.first, 20) << "the capitals are cut at the frame";
    EXPECT_GT(dark.second, 20) << "the descenders are cut at the frame";
}

// Made and set up over and over, a view's ink is measured once: when the event loop turns
// before its paint, not while it is being set up.
class CountingView : public ui::View {
public:
    using ui::View::View;
    mutable int measured = 0;
    QMarginsF reach;
    void reachOut(const QMarginsF &margins)
    {
        reach = margins;
        setNeedsInkUpdate();
    }

protected:
    [[nodiscard]] QMarginsF inkOverhang() const override
    {
        ++measured;
        return reach;
    }
};

TEST(InkOutsetsMeasure, InkIsMeasuredOnceBeforeThePaintNotWhileSettingUp)
{
    ui::View window;
    window.setFrame(0, 0, 200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *view = new CountingView(&window);
    view->setFrame(20, 20, 50, 30);
    for (int i = 1; i <= 5; ++i)
        view->reachOut(QMarginsF(i, 0, 0, 2 * i));
    view->setFrame(20, 20, 60, 30);
    EXPECT_EQ(view->measured, 0);
    EXPECT_EQ(view->inkOutsets(), QMargins());
    measureInk();
    EXPECT_EQ(view->measured, 1);
    EXPECT_EQ(view->inkOutsets(), QMargins(5, 0, 0, 10));
    EXPECT_EQ(view->QWidget::geometry(), QRect(15, 20, 65, 40));
    QTest::qWait(50);
    EXPECT_EQ(view->measured, 1) << "measured again with nothing changed";
}

// A view that no one can see yet (a page beside the one shown) is measured after the paint.
TEST(InkOutsetsMeasure, AViewOffScreenIsMeasuredAfterThePaint)
{
    ui::View window;
    window.setFrame(0, 0, 200, 100);
    auto *shown = new CountingView(&window);
    shown->setFrame(10, 10, 50, 50);
    shown->reachOut(QMarginsF(0, 0, 3, 0));
    auto *beside = new CountingView(&window);
    beside->setFrame(400, 10, 50, 50);
    beside->reachOut(QMarginsF(0, 0, 4, 0));
    window.show();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shown->measured, 1);
    EXPECT_EQ(beside->measured, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return beside->inkOutsets() == QMargins(0, 0, 4, 0); }, kWaitMs));
    EXPECT_EQ(beside->measured, 1);
    EXPECT_EQ(shown->inkOutsets(), QMargins(0, 0, 3, 0));
}

// Touches keep to the frames: a press on what a view draws past its frame goes to the view
// whose bounds hold the point, the one beneath included.
TEST(InkOutsetsTouch, APressOnAViewsOutsetsGoesToTheViewBeneath)
{
    ui::View window;
    window.setFrame(0, 0, 300, 120);
    window.setBackgroundColor(Qt::white);
    auto *beneath = new ui::Button(&window);
    beneath->setFrame(150, 20, 100, 60);
    int taps = 0;
    auto subscription = beneath->clicks().subscribe([&](const auto &) { ++taps; });
    // Above it, a view whose label reaches 60 points past its right edge, over the button.
    auto *above = new ui::View(&window);
    above->setFrame(20, 20, 100, 60);
    auto *reaching = new ui::Label(QStringLiteral("reaching"), above);
    reaching->setFrame(0, 0, 160, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    measureInk();
    ASSERT_EQ(above->inkOutsets(), QMargins(0, 0, 60, 0));
    QWindow *handle = window.windowHandle();
    const QPoint onOutsets(165, 50);
    QTest::mousePress(handle, Qt::LeftButton, {}, onOutsets);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, onOutsets);
    EXPECT_EQ(taps, 1) << "the press on the outsets did not reach the button beneath";
    // Beside the outsets the button takes the press as ever.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(230, 50));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(230, 50));
    EXPECT_EQ(taps, 2);
    subscription.dispose();
}

} // namespace
