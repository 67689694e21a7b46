// The drop-down menu: sizes from the screen, the selection rules, taps on items and
// outside them, and where the box and its speech-bubble outline are drawn.
#include "Classes/Component/DropDownMenu.h"
#include "Platform/UI/Button.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using qmtest::tapAt;

const QStringList kMinuteTitles{"5分钟", "15分钟", "30分钟", "60分钟"};
const QColor kBlue(90, 150, 255);
const QColor kGrey(160, 160, 160);
const QColor kHostColor(30, 30, 30);
// On the 375 x 667 screen: arrow 10, items 80 x 32.
constexpr qreal kArrow = 10;
constexpr qreal kItemW = 80;
constexpr qreal kItemH = 32;
const QPointF kAnchor(200, 31);

class DropDownMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.setFrame(0, 0, 375, 442);
        host.setBackgroundColor(kHostColor);
        host.show();
        menu = new component::DropDownMenu(host.bounds(), kMinuteTitles);
        menu->showMenuInView(&host, kAnchor);
        _reports = menu->buttonSelectedSignal().subscribe([this](int index) { reports << index; });
        QCoreApplication::processEvents(); // the first showing's drawing pass
    }
    void TearDown() override { _reports.dispose(); }

    QList<QColor> titleColours() const
    {
        QList<QColor> colours;
        for (int i = 0; i < menu->itemsCount(); ++i)
            colours << menu->buttonAt(i)->titleColor();
        return colours;
    }

    QPoint centreOfItem(int index) const
    {
        ui::Button *button = menu->buttonAt(index);
        return qmtest::windowPointOf(button, button->bounds().center());
    }

    void show()
    {
        menu->setHidden(false);
    }

    ui::View host;
    component::DropDownMenu *menu = nullptr;
    QList<int> reports;

private:
    reactive::Disposable _reports;
};

TEST_F(DropDownMenuTest, NewMenuHasItsSizesFromTheScreenAndItemZeroSelected)
{
    EXPECT_DOUBLE_EQ(menu->arrowSize(), kArrow);
    EXPECT_DOUBLE_EQ(menu->itemWidth(), kItemW);
    EXPECT_DOUBLE_EQ(menu->itemHeight(), kItemH);
    EXPECT_DOUBLE_EQ(menu->arrowPositionX(), kItemW / 2);
    EXPECT_EQ(menu->itemsCount(), 4);
    EXPECT_EQ(menu->selectedIndex(), 0);
    EXPECT_EQ(menu->frame(), host.bounds());
    EXPECT_EQ(titleColours(), (QList<QColor>{kGrey, kBlue, kBlue, kBlue}));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(menu->buttonAt(i)->tag(), 99999 + i);
        EXPECT_EQ(menu->buttonAt(i)->title(), kMinuteTitles.at(i));
        EXPECT_EQ(menu->buttonAt(i)->frame(), QRectF(0, i * kItemH, kItemW, kItemH));
    }
    // The first showing hangs the box below the anchor.
    EXPECT_EQ(menu->buttonMainView()->frame(), QRectF(kAnchor.x(), kAnchor.y() + kArrow, kItemW, 4 * kItemH));
}

// A tap on an item, starting from a given selection.
struct TapCase {
    const char *name;
    int selectedBefore; // set in code before the tap; -1 clears the selection
    int tapped;
    QList<int> reported;
    QList<QColor> coloursAfter;
};

const TapCase kTapCases[] = {
    {"tapping the selected item only closes", 0, 0, {}, {kGrey, kBlue, kBlue, kBlue}},
    {"after clearing, the same item counts again", -1, 0, {0}, {kGrey, kBlue, kBlue, kBlue}},
    {"a new item takes over the selection", 1, 2, {2}, {kBlue, kBlue, kGrey, kBlue}},
    {"a new item after clearing leaves the old colour", -1, 3, {3}, {kGrey, kBlue, kBlue, kGrey}},
};

TEST_F(DropDownMenuTest, TapOnAnItemFollowsTheSelectionRules)
{
    component::DropDownMenu *original = menu;
    original->setHidden(true);
    for (const TapCase &c : kTapCases) {
        SCOPED_TRACE(c.name);
        auto *fresh = new component::DropDownMenu(host.bounds(), kMinuteTitles);
        fresh->showMenuInView(&host, kAnchor);
        QList<int> heard;
        qmtest::ScopedSubscription subscription = fresh->buttonSelectedSignal().subscribe([&](int index) { heard << index; });
        fresh->setSelectedIndex(c.selectedBefore);
        fresh->setHidden(false);
        QCoreApplication::processEvents(); // its first showing's pass puts the box under the anchor
        heard.clear();

        menu = fresh; // for the helpers
        tapAt(&host, centreOfItem(c.tapped));
        EXPECT_EQ(heard, c.reported);
        EXPECT_EQ(titleColours(), c.coloursAfter);
        EXPECT_TRUE(fresh->isHidden());
        EXPECT_EQ(fresh->selectedIndex(), c.tapped);
        subscription.dispose();
        delete fresh;
    }
    menu = original;
}

TEST_F(DropDownMenuTest, ChoosingReportsAndHidesAndTheSelectionSurvivesShowing)
{
    tapAt(&host, centreOfItem(2));
    EXPECT_EQ(reports, QList<int>{2});
    EXPECT_TRUE(menu->isHidden());
    show();
    EXPECT_EQ(menu->selectedIndex(), 2);
    EXPECT_EQ(titleColours(), (QList<QColor>{kBlue, kBlue, kGrey, kBlue}));
    tapAt(&host, centreOfItem(1));
    EXPECT_EQ(reports, (QList<int>{2, 1}));
    EXPECT_EQ(titleColours(), (QList<QColor>{kBlue, kGrey, kBlue, kBlue}));
}

TEST_F(DropDownMenuTest, TapOutsideTheBoxHidesWithoutReporting)
{
    tapAt(&host, QPoint(20, 300));
    EXPECT_TRUE(menu->isHidden());
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(menu->selectedIndex(), 0);
}

TEST_F(DropDownMenuTest, SettingTheSelectionInCodeReportsLikeATap)
{
    menu->setSelectedIndex(3);
    EXPECT_EQ(reports, QList<int>{3});
    EXPECT_TRUE(menu->isHidden());
    EXPECT_EQ(titleColours(), (QList<QColor>{kBlue, kBlue, kBlue, kGrey}));

    // Clearing is quiet and changes no colour and no visibility.
    show();
    menu->setSelectedIndex(-1);
    EXPECT_EQ(reports, QList<int>{3});
    EXPECT_FALSE(menu->isHidden());
    EXPECT_EQ(titleColours(), (QList<QColor>{kBlue, kBlue, kBlue, kGrey}));

    // An index beyond the items is ignored.
    menu->setSelectedIndex(4);
    EXPECT_EQ(menu->selectedIndex(), -1);
    EXPECT_EQ(reports, QList<int>{3});
}

TEST_F(DropDownMenuTest, SelectedItemColourTouchesOnlyTheSelectedItem)
{
    menu->setSelectedItemColor(kBlue);
    EXPECT_EQ(titleColours(), (QList<QColor>{kBlue, kBlue, kBlue, kBlue}));
    EXPECT_EQ(menu->selectedColor(), kGrey);

    menu->buttonAt(0)->setTitleColor(kGrey);
    menu->setSelectedIndex(-1);
    menu->setSelectedItemColor(Qt::red);
    EXPECT_EQ(titleColours(), (QList<QColor>{kGrey, kBlue, kBlue, kBlue}));
}

TEST_F(DropDownMenuTest, ArrowAtTheBottomLiftsTheBoxAgainOnEachPassWithoutANewAnchor)
{
    const qreal boxHeight = 4 * kItemH;
    menu->setArrowOrientation(component::DropDownMenu::ArrowAtBottom);
    EXPECT_DOUBLE_EQ(menu->buttonMainView()->frame().y(), 0);

    menu->setShowPoint(QPointF(10, 400));
    menu->setNeedsDisplay();
    menu->displayIfNeeded();
    EXPECT_EQ(menu->buttonMainView()->frame(), QRectF(10, 400 - boxHeight - kArrow, kItemW, boxHeight));
    EXPECT_EQ(menu->point(), QPointF(10, 400 - boxHeight - kArrow));

    menu->setNeedsDisplay();
    menu->displayIfNeeded();
    EXPECT_DOUBLE_EQ(menu->buttonMainView()->frame().y(), 400 - 2 * (boxHeight + kArrow));

    // Requests within one turn make one pass.
    menu->setShowPoint(QPointF(10, 400));
    menu->setNeedsDisplay();
    menu->setNeedsDisplay();
    ASSERT_TRUE(qmtest::waitFor([&] { return menu->point() != QPointF(10, 400); }));
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(menu->buttonMainView()->frame().y(), 400 - boxHeight - kArrow);

    menu->setArrowOrientation(component::DropDownMenu::ArrowOnTop);
    EXPECT_DOUBLE_EQ(menu->buttonMainView()->frame().y(), kArrow);
}

TEST_F(DropDownMenuTest, RepaintsWithoutARequestDoNotMoveTheBox)
{
    menu->setArrowOrientation(component::DropDownMenu::ArrowAtBottom);
    menu->setShowPoint(QPointF(10, 400));
    menu->setNeedsDisplay();
    menu->displayIfNeeded();
    const QRectF placed = menu->buttonMainView()->frame();
    menu->repaint();
    host.grab();
    QCoreApplication::processEvents();
    EXPECT_EQ(menu->buttonMainView()->frame(), placed);
}

TEST_F(DropDownMenuTest, PlainSettersChangeStoredValuesOnly)
{
    menu->setItemWidth(120);
    EXPECT_DOUBLE_EQ(menu->itemWidth(), 120);
    EXPECT_DOUBLE_EQ(menu->arrowPositionX(), 60);
    EXPECT_EQ(menu->buttonAt(0)->frame().width(), kItemW);
    menu->setTitleColor(Qt::white);
    menu->setSelectedColor(Qt::yellow);
    EXPECT_EQ(menu->titleColor(), QColor(Qt::white));
    EXPECT_EQ(menu->selectedColor(), QColor(Qt::yellow));
    EXPECT_EQ(titleColours(), (QList<QColor>{kGrey, kBlue, kBlue, kBlue}));
}

// Reads a drawn pixel of the host, in points.
QColor pixelAt(const QImage &image, qreal x, qreal y)
{
    return image.pixelColor(qFloor(x), qFloor(y));
}

bool isBluish(const QColor &c)
{
    return c.blue() > c.red() + 20 && c.blue() > 60;
}

TEST_F(DropDownMenuTest, OutlineDrawsTheArrowTipAtTheAnchorAndTheBoxBlack)
{
    // Arrow on top: the tip is 1 point right of the box's middle, at the anchor's height.
    const qreal tipX = kAnchor.x() + kItemW / 2 - 4 + kArrow / 2;
    const QImage shot = host.grab().toImage();
    EXPECT_TRUE(isBluish(pixelAt(shot, tipX, kAnchor.y() + 1.5)));
    // Beside the arrow, above the box: nothing drawn.
    EXPECT_EQ(pixelAt(shot, kAnchor.x() + 10, kAnchor.y() + 3), kHostColor);
    // Inside the box (between title texts): black.
    EXPECT_EQ(pixelAt(shot, kAnchor.x() + 3, kAnchor.y() + kArrow + 16), QColor(Qt::black));
    // A separator between items 0 and 1, tinted blue.
    EXPECT_TRUE(isBluish(pixelAt(shot, kAnchor.x() + 3, kAnchor.y() + kArrow + kItemH - 0.5)));
    // The outline hugs the box's left edge.
    EXPECT_TRUE(isBluish(pixelAt(shot, kAnchor.x() - 0.5, kAnchor.y() + kArrow + 40)));
    qmtest::saveScreenshot(&host, "component_dropdown_arrow_top");

    // Arrow at the bottom: the tip is at the anchor, below the box.
    menu->setArrowOrientation(component::DropDownMenu::ArrowAtBottom);
    menu->setShowPoint(QPointF(10, 400));
    menu->setNeedsDisplay();
    menu->displayIfNeeded();
    const QImage below = host.grab().toImage();
    EXPECT_TRUE(isBluish(pixelAt(below, 10 + kItemW / 2 - 4 + kArrow / 2, 400 - 1.5)));
    EXPECT_EQ(pixelAt(below, 10 + 3, 400 - kArrow - 16), QColor(Qt::black));
    EXPECT_EQ(pixelAt(below, 10 + 3, 400 - 3), kHostColor);
    qmtest::saveScreenshot(&host, "component_dropdown_arrow_bottom");
}

TEST(DropDownMenuHost, ShownInsideAVisibleHostAtConstructionItFindsItsAnchor)
{
    // Built straight into a visible host, the anchor set afterwards in the same turn.
    ui::View host;
    host.setFrame(0, 0, 375, 300);
    host.show();
    auto *menu = new component::DropDownMenu(host.bounds(), {"前复权", "后复权", "不复权"}, &host);
    menu->setArrowPosition(30);
    menu->setShowPoint(QPointF(10, 60));
    ASSERT_TRUE(qmtest::waitFor([&] { return menu->buttonMainView()->frame().topLeft() == QPointF(10, 70); }));
}

} // namespace
