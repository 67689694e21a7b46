// The segmented bar: geometry of its three variants, what a tap reports and moves,
// and the item layout of title and image.
#include "Classes/Component/SegmentButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Resources/Resources.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"

#include <QImage>

#include <cmath>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using qmtest::tapAt;

// Phone width; with the 10-point margins the tests expect, 355 points remain for the items.
constexpr qreal kBarWidth = 375;
constexpr qreal kBarHeight = 31;
const QStringList kFiveTitles{"新闻", "公告", "研报", "F10", "异动"};
const QColor kBarBlue(90, 150, 255);
const QColor kBarGrey(160, 160, 160);

// Bars are built inside a shown 375×120 black host, so taps and geometry reach real widgets.
class SegmentedBarViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qmres::init();
        host.setFrame(0, 0, kBarWidth, 120);
        host.setBackgroundColor(Qt::black);
        host.show();
    }

    // Builds a bar of the given variant at the top of the host and lays it out.
    component::SegmentedBarView *makeBar(int style, int selected = 0, const QStringList &titles = kFiveTitles)
    {
        // The host owns the bar as its parent and deletes it with itself; the test never frees it.
        auto *bar = new component::SegmentedBarView(QRectF(0, 0, kBarWidth, kBarHeight), selected, titles, style,
                                       &host);
        // Frames are only read after layout has run.
        bar->layoutIfNeeded();
        return bar;
    }

    // An item's geometry is relative to its bar, so the bar's offset is added to get a point in
    // host coordinates for tapAt.
    QPoint centreOf(component::SegmentedBarView *bar, int index) const
    {
        return bar->buttons().at(index)->geometry().center() + bar->geometry().topLeft();
    }

    ui::View host;
};

// 355 / 5 = 71, so item i starts at 10 + 71·i and the last one ends at 294 + 71 = 365.
TEST_F(SegmentedBarViewTest, FiveItemsOnAPhoneWideBarAre71PointsFrom10To365)
{
    auto *bar = makeBar(component::SegmentedBarView::SegmentStyleUnderLine, 2);
    ASSERT_EQ(bar->buttons().size(), 5);
    EXPECT_DOUBLE_EQ(bar->itemWidth(), 71);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        component::SegmentButton *item = bar->buttons().at(i);
        EXPECT_EQ(item->frame(), QRectF(10 + 71 * i, 0, 71, kBarHeight));
        EXPECT_EQ(item->tag(), i);
        EXPECT_EQ(item->segmentAlignment(), component::SegmentButton::AlignmentCenter);
        // Half the bar height: qRound(15.5) = 16 pixels.
        EXPECT_EQ(item->titleLabel()->font().pixelSize(), qRound(kBarHeight / 2));
    }
    EXPECT_EQ(bar->buttons().last()->frame().right(), 365);
    // The underline starts with the first item but runs on to the bar's edge.
    EXPECT_EQ(bar->underLineView()->frame(), QRectF(10, kBarHeight - 1, 365, 1));
    // Under the selected item 2: x = 10 + 142 = 152, one point high on the bottom edge.
    EXPECT_EQ(bar->indicatorView()->frame(), QRectF(10 + 2 * 71, kBarHeight - 1, 71, 1));
    EXPECT_EQ(bar->selectedIndex(), 2);
    EXPECT_EQ(bar->iSelectIndex(), 2);
}

TEST_F(SegmentedBarViewTest, ItemWidthsKeepTheirFractionWhenTheWidthDoesNotDivide)
{
    auto *bar = makeBar(component::SegmentedBarView::SegmentStylePlain, 0, {"分时", "五日", "日K", "周K"});
    // 355 / 4 = 88.75, and the fraction is kept, so item 3 starts at 276.25.
    EXPECT_DOUBLE_EQ(bar->itemWidth(), 88.75);
    EXPECT_DOUBLE_EQ(bar->buttons().at(3)->frame().x(), 10 + 3 * 88.75);
    // On screen the items still tile without gaps.
    for (int i = 0; i + 1 < 4; ++i)
        EXPECT_EQ(bar->buttons().at(i)->geometry().right() + 1, bar->buttons().at(i + 1)->geometry().left());
}

TEST_F(SegmentedBarViewTest, PlainBarHasSeparatorsBetweenItemsAndNoIndicator)
{
    auto *bar = makeBar(component::SegmentedBarView::SegmentStylePlain);
    EXPECT_EQ(bar->indicatorView(), nullptr);
    EXPECT_EQ(bar->underLineView(), nullptr);

    // Separators are the bar's children that are not items.
    QList<QRectF> separators;
    // Every child that is not a SegmentButton is counted as a separator and read as a ui::View.
    for (QWidget *child : bar->subviews()) {
        if (!qobject_cast<component::SegmentButton *>(child))
            separators << static_cast<ui::View *>(child)->frame();
    }
    ASSERT_EQ(separators.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Half a point before each item boundary, e.g. 81 − 0.5 = 80.5 for the first. The
        // separator is 0.3 wide and spans 7.75 to 23.25 of the 31-point height.
        EXPECT_DOUBLE_EQ(separators.at(i).x(), 10 + (i + 1) * 71 - 0.5);
        EXPECT_DOUBLE_EQ(separators.at(i).y(), kBarHeight / 4);
        EXPECT_DOUBLE_EQ(separators.at(i).width(), 0.3);
        EXPECT_DOUBLE_EQ(separators.at(i).height(), kBarHeight / 2);
    }
}

TEST_F(SegmentedBarViewTest, IndicatorCallsChangeNothingOnAPlainBar)
{
    auto *bar = makeBar(component::SegmentedBarView::SegmentStylePlain);
    // Pixel comparison of two grabs: none of the indicator calls, nor the tap, may change what a
    // plain bar draws.
    const QImage before = bar->grab().toImage();
    bar->setIndicatorColor(kBarBlue);
    bar->setUnderlineColor(kBarBlue);
    bar->setIndicatorImage(ui::Image::named("back.png"));
    bar->setIndicatorPosition(3);
    bar->setUnderlinePadding(20);
    tapAt(&host, centreOf(bar, 3));
    EXPECT_EQ(bar->grab().toImage(), before);
}

// A tap alone moves the indicator but does not change selectedIndex.
TEST_F(SegmentedBarViewTest, TapReportsTheItemAndSlidesTheIndicatorButKeepsTheSelection)
{
    auto *bar = makeBar(component::SegmentedBarView::SegmentStyleUnderLine, 0);
    QList<int> tapped;
    // The bar's own slide runs before any user hears of the tap.
    QList<qreal> indicatorXWhenHeard;
    // The subscriber records the tag and where the indicator stands at the moment it is called.
    qmtest::ScopedSubscription subscription = bar->selectedSignal().subscribe([&](component::SegmentButton *item) {
        tapped << item->tag();
        indicatorXWhenHeard << bar->indicatorView()->frame().x();
    });

    tapAt(&host, centreOf(bar, 3));
    EXPECT_EQ(tapped, QList<int>{3});
    // 10 + 213 = 223: the indicator is already at its destination when the subscriber runs.
    EXPECT_EQ(indicatorXWhenHeard, QList<qreal>{10 + 3 * 71});
    EXPECT_EQ(bar->indicatorView()->frame(), QRectF(10 + 3 * 71, kBarHeight - 1, 71, 1));
    EXPECT_EQ(bar->selectedIndex(), 0);
    subscription.dispose();
}

TEST_F(SegmentedBarViewTest, TappingTheSelectedItemReportsItButLeavesTheIndicator)
{
    auto *bar = makeBar(component::SegmentedBarView::SegmentStyleUnderLine, 1);
    int reports = 0;
    qmtest::ScopedSubscription subscription = bar->selectedSignal().subscribe([&](component::SegmentButton *) { ++reports; });

    tapAt(&host, centreOf(bar, 3)); // slides away from the selected item ...
    tapAt(&host, centreOf(bar, 1)); // ... and a tap on the selected one does not bring it back
    // Both taps are reported, including the one on the selected item, yet the indicator stays at
    // 223.
    EXPECT_EQ(reports, 2);
    EXPECT_DOUBLE_EQ(bar->indicatorView()->frame().x(), 10 + 3 * 71);

    // Once the user selects, taps on that item leave the indicator alone.
    bar->setSelectedIndex(3);
    tapAt(&host, centreOf(bar, 3));
    EXPECT_EQ(reports, 3);
    EXPECT_DOUBLE_EQ(bar->indicatorView()->frame().x(), 10 + 3 * 71);
    subscription.dispose();
}

TEST_F(SegmentedBarViewTest, ReleaseOutsideTheItemIsNotATap)
{
    auto *bar = makeBar(component::SegmentedBarView::SegmentStyleUnderLine);
    int reports = 0;
    qmtest::ScopedSubscription subscription = bar->selectedSignal().subscribe([&](component::SegmentButton *) { ++reports; });
    // Pressed at item 2's centre, released at (200,100), below the 31-point bar, so no report is
    // made.
    qmtest::pressAndReleaseAt(&host, centreOf(bar, 2), QPoint(200, 100));
    EXPECT_EQ(reports, 0);
    subscription.dispose();
}

TEST_F(SegmentedBarViewTest, NarrowIndicatorImageIsCentredByTapsButNotBySetPosition)
{
    auto *bar = makeBar(component::SegmentedBarView::SegmentStyleUnderLine, 0);
    QImage picture(21, 6, QImage::Format_ARGB32);
    picture.fill(kBarBlue);
    // The image replaces the line indicator and takes the image's own 21×6 size.
    bar->setIndicatorImage(ui::Image(picture));
    // Centred in item 0, its bottom edge on the bar's bottom edge.
    EXPECT_EQ(bar->indicatorView()->frame(), QRectF(10 + 25, kBarHeight - 6, 21, 6));

    tapAt(&host, centreOf(bar, 2));
    // Centred in item 2: 10 + 142 + (71 − 21) / 2 = 177, and y = 31 − 6 = 25.
    EXPECT_EQ(bar->indicatorView()->frame(), QRectF(2 * 71 + 10 + 25, kBarHeight - 6, 21, 6));

    bar->setIndicatorPosition(4);
    // setIndicatorPosition puts the left edge at the item's start, 294, not centred at 319, and
    // leaves the selection at 0.
    EXPECT_EQ(bar->indicatorView()->frame(), QRectF(4 * 71 + 10, kBarHeight - 6, 21, 6));
    EXPECT_EQ(bar->selectedIndex(), 0);
}

TEST_F(SegmentedBarViewTest, UnderlinePaddingInsetsTheLineFromBothEdges)
{
    auto *bar = makeBar(component::SegmentedBarView::SegmentStyleUnderLine);
    bar->setUnderlinePadding(15);
    // With padding 15 the line runs from 15 to 360, against 10 to 375 without padding.
    EXPECT_EQ(bar->underLineView()->frame(), QRectF(15, kBarHeight - 1, kBarWidth - 30, 1));
}

TEST_F(SegmentedBarViewTest, PerItemAppearanceAndOutOfRangeIndexes)
{
    auto *bar = makeBar(component::SegmentedBarView::SegmentStyleUnderLine);
    // Without an index the colour goes to every item; the indexed call then overrides item 2 only.
    bar->setTextColor(kBarGrey);
    bar->setTextColor(kBarBlue, 2);
    bar->setText("日K", 1);
    bar->setTextFont(ui::Font::boldSystemFontOfSize(12), 4);
    bar->setBackGroundColor(QColor(40, 40, 40), 0);
    EXPECT_EQ(bar->getTextAtIndex(1), "日K");
    EXPECT_EQ(bar->buttons().at(0)->titleLabel()->textColor(), kBarGrey);
    EXPECT_EQ(bar->buttons().at(2)->titleLabel()->textColor(), kBarBlue);
    EXPECT_TRUE(bar->buttons().at(4)->titleLabel()->font().bold());
    EXPECT_EQ(bar->buttons().at(0)->backgroundColor(), QColor(40, 40, 40));

    // Indexes outside the items are ignored rather than taken as the last or first.
    bar->setText("x", 5);
    // Both -1 and 7 fall outside the five items. The text stays as it was, item 5 reads back
    // empty, and the indicator stays at item 0's x of 10.
    bar->setTextColor(Qt::red, -1);
    bar->setIndicatorPosition(7);
    EXPECT_EQ(bar->getTextAtIndex(5), QString());
    EXPECT_EQ(bar->getTextAtIndex(4), "异动");
    EXPECT_DOUBLE_EQ(bar->indicatorView()->frame().x(), 10);
}

TEST_F(SegmentedBarViewTest, ScreenshotsOfTheThreeVariants)
{
    auto *plain = makeBar(component::SegmentedBarView::SegmentStylePlain, 0, {"1分", "5分", "15分", "30分", "60分"});
    plain->setTextColor(kBarGrey);
    plain->setTextColor(kBarBlue, 0);

    auto *underline = new component::SegmentedBarView(QRectF(0, 40, kBarWidth, kBarHeight), 1, kFiveTitles,
                                         component::SegmentedBarView::SegmentStyleUnderLine, &host);
    underline->setTextColor(kBarGrey);
    underline->setTextColor(kBarBlue, 1);
    underline->setUnderlineColor(QColor(68, 68, 68));
    underline->setIndicatorColor(kBarBlue);

    // This constructor takes a list of image names instead of a style; an empty name means that
    // item has no image.
    auto *header = new component::SegmentedBarView(QRectF(0, 80, kBarWidth, kBarHeight), 0,
                                      {"名称", "最新价", "涨跌幅"}, {"", "back.png", "back.png"}, &host);
    header->setTextColor(kBarGrey);
    // The two bars built without makeBar are laid out here, before the screenshot.
    host.layoutIfNeeded();
    qmtest::saveScreenshot(&host, "component_segment_views");
}

// Item layout: title, a 5-point gap and the image, placed by the item's alignment.
struct LayoutCase {
    // alignment 0, 1 and 2 are left, centred and right, going by the expected positions computed
    // in the test.
    const char *name;
    int alignment;
    bool withImage;
};

// How a case reads in the test's output (the default prints its raw bytes).
void PrintTo(const LayoutCase &c, std::ostream *out)
{
    *out << c.name << " (alignment " << c.alignment << (c.withImage ? ", with image)" : ", without image)");
}

class SegmentedBarLayoutTest : public ::testing::TestWithParam<LayoutCase> {
protected:
    void SetUp() override { qmres::init(); }
};

TEST_P(SegmentedBarLayoutTest, TitleAndImageArePlacedByAlignment)
{
    const LayoutCase c = GetParam();
    // Each case gets its own stack host; the item is its child and is deleted with it.
    ui::View host;
    host.setFrame(0, 0, 200, 40);
    host.show();
    const ui::Image image = c.withImage ? ui::Image::named("back.png") : ui::Image();
    auto *item = new component::SegmentButton(QRectF(0, 0, 120, 40), "涨跌幅", c.withImage ? "back.png" : "",
                                      &host);
    item->setTitleAlignment(c.alignment);
    item->layoutIfNeeded();

    const qreal w = 120;
    // Rounded up, so titles get whole-point widths.
    const qreal tw = std::ceil(ui::Label::widthOfText("涨跌幅", item->titleLabel()->font()));
    const qreal iw = c.withImage ? image.size().width() : 0;
    // With an image iw wide the title and image form one group with a 5-point gap. Take tw = 39
    // and iw = 12: centred gives (120 − 5 − 39 − 12) / 2 = 32, and right gives 120 − 17 − 39 = 64.
    // Without an image the gap is still subtracted.
    const qreal titleX = c.alignment == 0 ? 0 : c.alignment == 1 ? (w - 5 - tw - iw) / 2 : w - (iw + 5) - tw;
    EXPECT_EQ(item->titleLabel()->frame(), QRectF(titleX, 0, tw, 40));
    if (c.withImage) {
        // Right alignment puts the image flush with the item's right edge. Otherwise it sits 5
        // points after the title, centred vertically in the 40-point height.
        const qreal imageX = c.alignment == 2 ? w - iw : titleX + tw + 5;
        EXPECT_EQ(item->imageView()->frame(),
                  QRectF(imageX, (40 - image.size().height()) / 2, iw, image.size().height()));
    } else {
        EXPECT_TRUE(item->imageView()->image().isNull());
    }
}

// The lambda names each case after its name field, e.g. ".../left_with_image".
INSTANTIATE_TEST_SUITE_P(Alignments, SegmentedBarLayoutTest,
                         ::testing::Values(LayoutCase{"left_with_image", 0, true},
                                           LayoutCase{"centred_with_image", 1, true},
                                           LayoutCase{"right_with_image", 2, true},
                                           LayoutCase{"centred_without_image", 1, false},
                                           LayoutCase{"right_without_image", 2, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SegmentedBarViewTest, ChangedTitleReCentresTheGroup)
{
    // Item 0 has back.png and item 1 has no image.
    auto *bar = new component::SegmentedBarView(QRectF(0, 0, kBarWidth, kBarHeight), 0, {"短", "短"},
                                   QStringList{"back.png", ""}, &host);
    bar->layoutIfNeeded();
    component::SegmentButton *item = bar->buttons().at(0);
    const qreal before = item->titleLabel()->frame().x();
    // A longer title means a wider group, so after relayout the centred title starts further left.
    bar->setText("很长的标题", 0);
    bar->layoutIfNeeded();
    const qreal tw = std::ceil(ui::Label::widthOfText("很长的标题", item->titleLabel()->font()));
    EXPECT_LT(item->titleLabel()->frame().x(), before);
    // 12 is the image width subtracted in the centring formula, matching the 12-point width listed
    // for back in the resources test.
    EXPECT_DOUBLE_EQ(item->titleLabel()->frame().x(), (bar->itemWidth() - 5 - tw - 12) / 2);
}

} // namespace
