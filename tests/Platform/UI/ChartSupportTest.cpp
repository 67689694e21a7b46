// Touch tracking, the page control and label text runs.
#include "Platform/UI/Label.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/TextRange.h"
#include "Platform/UI/TouchTracker.h"
#include "Platform/UI/View.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using Phase = ui::Touch::Phase;

struct Recorded {
    Phase phase;
    QPointF point;
    int count;
};

TEST(TouchTracker, MousePressDragAndReleaseAreOneTouch)
{
    ui::View view;
    view.setFrame(0, 0, 200, 100);
    view.show();
    auto *tracker = new ui::TouchTracker(&view);
    QList<Recorded> got;
    const qmtest::ScopedSubscription d = tracker->touches().subscribe(
        [&](const ui::Touch &t) { got.append(Recorded{t.phase, t.point, t.touchCount}); });

    qmtest::Finger(&view).move(QPoint(5, 5));
    qmtest::Finger(&view).press(QPoint(10, 20));
    qmtest::Finger(&view).move(QPoint(30, 40));
    qmtest::Finger(&view).release(QPoint(30, 40));
    ASSERT_EQ(got.size(), 3) << "a move with no touch down is not reported";
    EXPECT_EQ(got[0].phase, Phase::Began);
    EXPECT_EQ(got[0].point, QPointF(10, 20));
    EXPECT_EQ(got[1].phase, Phase::Moved);
    EXPECT_EQ(got[1].point, QPointF(30, 40));
    EXPECT_EQ(got[2].phase, Phase::Ended);
    EXPECT_FALSE(tracker->isTracking());
    d.dispose();
}

TEST(TouchTracker, TestsDriveSeveralFingersAndCancels)
{
    ui::View view;
    auto *tracker = new ui::TouchTracker(&view);
    QList<Recorded> got;
    const qmtest::ScopedSubscription d = tracker->touches().subscribe(
        [&](const ui::Touch &t) { got.append(Recorded{t.phase, t.point, t.touchCount}); });
    tracker->send(Phase::Moved, QPointF(1, 1));
    tracker->send(Phase::Began, QPointF(1, 1), 2);
    tracker->send(Phase::Cancelled, QPointF(1, 1), 2);
    tracker->send(Phase::Ended, QPointF(1, 1));
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].count, 2);
    EXPECT_EQ(got[1].phase, Phase::Cancelled);
    d.dispose();
}

TEST(PageControl, DotsAreCentredAndTheCurrentPageStaysInRange)
{
    ui::PageControl control;
    control.setFrame(0, 0, 100, 37);
    control.setNumberOfPages(2);
    control.setCurrentPage(5);
    EXPECT_EQ(control.currentPage(), 1);
    control.setCurrentPage(-1);
    EXPECT_EQ(control.currentPage(), 0);
    const QRectF first = control.dotRect(0);
    const QRectF second = control.dotRect(1);
    EXPECT_DOUBLE_EQ(first.left() - 0, 100 - second.right());
    EXPECT_DOUBLE_EQ(first.center().y(), 18.5);
}

TEST(TextRange, RunsTakeTheirRangesColourAndFont)
{
    const QString text = "01月03日 融资余额 10.10亿 增长：+1.00%";
    QFont base;
    base.setPixelSize(16);
    QFont big = base;
    big.setPixelSize(17);
    ui::TextRange change = ui::TextRange::of(text, "+1.00%");
    change.color = Qt::red;
    ui::TextRange word = ui::TextRange::of(text, "融资");
    word.color = Qt::yellow;
    word.font = big;
    const QList<ui::TextRun> runs = ui::textRuns(text, base, Qt::gray, {change, word});
    ASSERT_EQ(runs.size(), 4);
    EXPECT_EQ(runs[0].text, "01月03日 ");
    EXPECT_EQ(runs[1].text, "融资");
    EXPECT_EQ(runs[1].font.pixelSize(), 17);
    EXPECT_EQ(runs[1].color, QColor(Qt::yellow));
    EXPECT_EQ(runs[3].text, "+1.00%");
    EXPECT_EQ(runs[3].color, QColor(Qt::red));
    EXPECT_EQ(ui::TextRange::of(text, "absent").length, 0);

    ui::Label label;
    label.setText(text, {change});
    EXPECT_EQ(label.textRanges().size(), 1);
    label.setText("plain");
    EXPECT_TRUE(label.textRanges().isEmpty()) << "a new text drops the runs";
}

} // namespace
