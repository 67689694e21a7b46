// The pieces of popups and pages that grow with their text: the key-window dimming
// layer, the text view's observable content size and the segmented control's titles.
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/OverlayView.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

namespace {

using qmtest::tapAt;

TEST(OverlayView, CoversTheKeyWindowAndGoesOnATapOutsideItsCard)
{
    ui::Window window;
    window.setRootViewController(new ui::ViewController());
    window.makeKeyAndVisible();
    ui::OverlayView *overlay = ui::OverlayView::showOnKeyWindow(QColor(51, 51, 51, 128));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->frame(), QRectF(window.bounds()));
    EXPECT_EQ(ui::OverlayView::visibleOverlays(), QList<ui::OverlayView *>{overlay});
    auto *card = new ui::View(overlay);
    card->setFrame(100, 200, 100, 100);
    int dismissed = 0;
    qmtest::ScopedSubscription d = overlay->dismissals().subscribe([&](const reactive::Unit &) { ++dismissed; });

    tapAt(&window, QPoint(150, 250));
    EXPECT_EQ(dismissed, 0) << "a tap on the card keeps the layer";
    const QPointer<ui::OverlayView> layer(overlay);
    tapAt(&window, QPoint(20, 20));
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(!layer || layer->isHidden()) << "the layer is still on show"; // removed: hidden, then deleted
    EXPECT_TRUE(ui::OverlayView::visibleOverlays().isEmpty());
    d.dispose();
}

TEST(OverlayView, FadesInAndCanRefuseTaps)
{
    ui::Window window;
    window.setRootViewController(new ui::ViewController());
    window.makeKeyAndVisible();
    ui::OverlayView *overlay = ui::OverlayView::showOnKeyWindow(Qt::black);
    overlay->setTapToDismiss(false);
    overlay->setAlpha(0);
    overlay->fadeTo(0.9, 0.4);
    EXPECT_DOUBLE_EQ(overlay->alpha(), 0.9);
    tapAt(&window, QPoint(20, 20));
    EXPECT_FALSE(overlay->isDismissed());
    overlay->dismiss(0.4);
    EXPECT_TRUE(overlay->isDismissed());
    EXPECT_TRUE(overlay->isHidden()) << "removed at once, whatever the fade";
}

TEST(TextView, ContentSizeFollowsTheTextAndTheWidth)
{
    ui::TextView view;
    view.show();
    view.setFont(ui::Font::systemFontOfSize(15));
    view.setFrame(0, 0, 300, 50);
    QList<QSizeF> sizes;
    qmtest::ScopedSubscription d = view.contentSizeValue().subscribe([&](const QSizeF &size) { sizes << size; });
    ASSERT_EQ(sizes.size(), 1) << "the current size at once";
    EXPECT_EQ(sizes.first(), QSizeF(300, ui::TextView::kInsetTop + ui::TextView::kInsetBottom));

    view.setText(QStringLiteral("一行"));
    ASSERT_EQ(sizes.size(), 2);
    const qreal oneLine = sizes.last().height();
    view.setText(QString(QStringLiteral("很长的摘要文字，")).repeated(30));
    ASSERT_EQ(sizes.size(), 3);
    const qreal wide = sizes.last().height();
    EXPECT_GT(wide, 3 * oneLine);
    view.setFrame(0, 0, 150, 50);
    EXPECT_EQ(sizes.last().width(), 150);
    EXPECT_GT(sizes.last().height(), wide) << "narrower: more lines";
    const int count = int(sizes.size());
    view.setFrame(0, 10, 150, 80);
    EXPECT_EQ(sizes.size(), count) << "the same width and text: no new value";
    d.dispose();
}

TEST(SegmentedControl, TitlesAndTheirColoursChange)
{
    ui::SegmentedControl control({QStringLiteral("六个月推荐*篇"), QStringLiteral("五年内推荐*篇")});
    control.setTintColor(QColor(90, 150, 255));
    EXPECT_EQ(control.titleColor(false), QColor(90, 150, 255));
    EXPECT_EQ(control.titleColor(true), QColor(Qt::white));
    control.setTitleColor(Qt::white, false);
    control.setTitleColor(Qt::black, true);
    EXPECT_EQ(control.titleColor(false), QColor(Qt::white));
    EXPECT_EQ(control.titleColor(true), QColor(Qt::black));
    control.setTitle(QStringLiteral("五年内推荐12篇"), 1);
    control.setTitle(QStringLiteral("ignored"), 2);
    EXPECT_EQ(control.titleForSegment(1), QStringLiteral("五年内推荐12篇"));
    EXPECT_EQ(control.numberOfSegments(), 2);
}

} // namespace
