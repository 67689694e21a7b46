#include "Drag.h"

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/CollectionViewDataSource.h"
#include "Platform/UI/CollectionViewFlowLayout.h"
#include "tests/support/Taps.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using Direction = ui::CollectionViewFlowLayout::ScrollDirection;
using ui::IndexPath;

ui::CollectionViewFlowLayout::Section section(int items, QSizeF size, QMarginsF inset, qreal spacing)
{
    ui::CollectionViewFlowLayout::Section s;
    s.itemSizes = QList<QSizeF>(items, size);
    s.inset = inset;
    s.lineSpacing = spacing;
    s.itemSpacing = spacing;
    return s;
}

TEST(FlowLayout, FullLinesReachBothEdgesAndTheLastLineKeepsTheirSpacing)
{
    ui::CollectionViewFlowLayout layout;
    // 355 points of line: three 100-point items fit, their spare 55 points go between them.
    layout.prepare({section(8, {100, 50}, {10, 10, 10, 10}, 10)}, {375, 667});
    const struct {
        int item;
        QRectF frame;
    } kCases[] = {
        {0, {10, 10, 100, 50}},    {1, {137.5, 10, 100, 50}}, {2, {265, 10, 100, 50}},
        {3, {10, 70, 100, 50}},    {6, {10, 130, 100, 50}},   {7, {137.5, 130, 100, 50}},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(layout.frame({0, c.item}), c.frame);
    }
    EXPECT_EQ(layout.contentSize(), QSizeF(375, 190));
    EXPECT_EQ(layout.frame({0, 8}), QRectF()) << "past the last item";
    EXPECT_EQ(layout.itemAt({140, 75}), (IndexPath{0, 4}));
    EXPECT_FALSE(layout.itemAt({120, 75}).has_value()) << "the gap between items";
}

TEST(FlowLayout, ALoneLineUsesTheMinimumSpacingAndSectionsFollowEachOther)
{
    ui::CollectionViewFlowLayout layout;
    layout.prepare({section(2, {100, 50}, {5, 0, 5, 20}, 10), section(1, {375, 30}, {}, 10)}, {375, 667});
    EXPECT_EQ(layout.frame({0, 1}), QRectF(115, 0, 100, 50));
    EXPECT_EQ(layout.frame({1, 0}), QRectF(0, 70, 375, 30)) << "after the first section's bottom inset";
    EXPECT_EQ(layout.contentSize(), QSizeF(375, 100));
}

TEST(FlowLayout, HorizontalItemsFillColumnsDownThenRight)
{
    ui::CollectionViewFlowLayout layout;
    layout.scrollDirection = Direction::Horizontal;
    layout.prepare({section(3, {100, 50}, {}, 10)}, {375, 120});
    EXPECT_EQ(layout.frame({0, 0}), QRectF(0, 0, 100, 50));
    EXPECT_EQ(layout.frame({0, 1}), QRectF(0, 70, 100, 50)) << "a full column reaches both edges";
    EXPECT_EQ(layout.frame({0, 2}), QRectF(110, 0, 100, 50));
    EXPECT_EQ(layout.contentSize(), QSizeF(210, 120));

    // One page-sized item per section: sections stand side by side.
    layout.prepare({section(1, {375, 600}, {}, 0), section(1, {375, 600}, {}, 0), section(1, {375, 600}, {}, 0)},
                   {375, 600});
    EXPECT_EQ(layout.frame({2, 0}), QRectF(750, 0, 375, 600));
    EXPECT_EQ(layout.contentSize(), QSizeF(1125, 600));
}

// A data source and delegate that count what the view asks and tells.
class Numbers : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    int sections = 1;
    int items = 40;
    int countQuestions = 0;
    int cellsMade = 0;
    QList<IndexPath> shown;
    QList<IndexPath> ended;
    QList<IndexPath> selected;

    int numberOfSectionsInCollectionView(ui::CollectionView *) override { return sections; }
    int numberOfItemsInSection(ui::CollectionView *, int) override
    {
        ++countQuestions;
        return items;
    }
    ui::CollectionViewCell *cellForItemAtIndexPath(ui::CollectionView *view, const IndexPath &path) override
    {
        auto *cell = view->dequeueReusableCell("n");
        if (!cell) {
            cell = new ui::CollectionViewCell("n");
            ++cellsMade;
        }
        cell->setObjectName(QString("%1.%2").arg(path.section).arg(path.row));
        return cell;
    }
    void willDisplayCell(ui::CollectionView *, ui::CollectionViewCell *, const IndexPath &path) override
    {
        shown << path;
    }
    void didEndDisplayingCell(ui::CollectionView *, ui::CollectionViewCell *, const IndexPath &path) override
    {
        ended << path;
    }
    void didSelectItemAtIndexPath(ui::CollectionView *, const IndexPath &path) override { selected << path; }
};

class Grid : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::CollectionViewFlowLayout layout;
        layout.itemSize = {100, 100};
        layout.minimumLineSpacing = 0;
        layout.minimumInteritemSpacing = 0;
        view = std::make_unique<ui::CollectionView>(layout);
        view->setFrame(0, 0, 300, 300);
        view->setDataSource(&numbers);
        view->setDelegate(&numbers);
        view->show();
    }

    Numbers numbers;
    std::unique_ptr<ui::CollectionView> view;
};

TEST_F(Grid, OnlyTheItemsInViewHaveCellsAndScrolledOutCellsAreReused)
{
    EXPECT_EQ(view->indexPathsForVisibleItems().size(), 9);
    EXPECT_EQ(view->contentSize(), QSizeF(300, 1400)) << "40 items, three a line";
    EXPECT_EQ(numbers.cellsMade, 9);

    view->setContentOffset({0, 300});
    const QList<IndexPath> visible = view->indexPathsForVisibleItems();
    EXPECT_EQ(visible.first(), (IndexPath{0, 9}));
    EXPECT_EQ(visible.last(), (IndexPath{0, 17}));
    EXPECT_EQ(numbers.ended.size(), 9) << "the first three lines left";
    EXPECT_EQ(numbers.cellsMade, 9) << "their cells came back for the new lines";
    EXPECT_EQ(view->cellForItemAtIndexPath({0, 9})->objectName(), "0.9");
    EXPECT_EQ(view->cellForItemAtIndexPath({0, 9})->frame(), QRectF(0, 300, 100, 100));
    EXPECT_EQ(view->cellForItemAtIndexPath({0, 0}), nullptr);
}

TEST_F(Grid, ReloadsAreCoalescedAndContentThatShrankBringsTheOffsetBack)
{
    view->setContentOffset({0, 1100});
    const int asked = numbers.countQuestions;
    numbers.items = 4;
    view->reloadData();
    view->reloadData();
    EXPECT_EQ(view->numberOfItemsInSection(0), 4);
    EXPECT_EQ(numbers.countQuestions, asked + 1) << "two reloads, one question";
    EXPECT_EQ(view->contentOffset(), QPointF(0, 0)) << "200 points of content fit in view";
    EXPECT_EQ(view->indexPathsForVisibleItems().size(), 4);

    numbers.sections = 0;
    view->reloadData();
    EXPECT_TRUE(view->indexPathsForVisibleItems().isEmpty());
    EXPECT_EQ(view->contentSize().height(), 0);
}

TEST_F(Grid, TapsSelectTheItemUnderTheFingerOnly)
{
    view->setContentOffset({0, 100});
    qmtest::tapAt(view.get(), QPoint(150, 50));
    EXPECT_EQ(numbers.selected, QList<IndexPath>{(IndexPath{0, 4})});
    EXPECT_TRUE(view->tapItem({0, 5}));
    EXPECT_FALSE(view->tapItem({0, 39})) << "not on screen";
    EXPECT_EQ(numbers.selected.size(), 2);
}

TEST_F(Grid, ScrollingToAnItemStopsAtTheContentsEdges)
{
    const struct {
        const char *name;
        IndexPath item;
        ui::CollectionView::ScrollPosition position;
        qreal y;
    } kCases[] = {
        {"top", {0, 12}, ui::CollectionView::ScrollPosition::Top, 400},
        {"centred", {0, 12}, ui::CollectionView::ScrollPosition::CenteredVertically, 300},
        {"bottom", {0, 12}, ui::CollectionView::ScrollPosition::Bottom, 200},
        {"near the end", {0, 39}, ui::CollectionView::ScrollPosition::Top, 1100},
        {"near the start", {0, 1}, ui::CollectionView::ScrollPosition::Bottom, 0},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        view->scrollToItemAtIndexPath(c.item, c.position, false);
        EXPECT_EQ(view->contentOffset().y(), c.y);
        EXPECT_NE(view->cellForItemAtIndexPath(c.item), nullptr);
    }
    view->setContentOffset({0, 500});
    view->scrollToItemAtIndexPath({0, 16}, ui::CollectionView::ScrollPosition::None, false);
    EXPECT_EQ(view->contentOffset().y(), 500) << "already in view";
    view->scrollToItemAtIndexPath({0, 30}, ui::CollectionView::ScrollPosition::None, false);
    EXPECT_EQ(view->contentOffset().y(), 800) << "only as far as needed";
}

TEST(Carousel, PagesItemByItemAndTheHookSeesEachItemsPlace)
{
    Numbers numbers;
    numbers.sections = 4;
    numbers.items = 1;
    ui::CollectionViewFlowLayout layout;
    layout.scrollDirection = Direction::Horizontal;
    layout.itemSize = {300, 400};
    layout.minimumLineSpacing = 0;
    ui::CollectionView view(layout);
    view.setFrame(0, 0, 300, 400);
    view.setPagingEnabled(true);
    view.setDataSource(&numbers);
    view.setDelegate(&numbers);
    QList<qreal> distances;
    view.setItemLayoutHook([&](ui::CollectionViewCell *, const IndexPath &, const QRectF &frame) {
        distances << frame.center().x() - (view.contentOffset().x() + 150);
    });
    view.show();
    EXPECT_EQ(view.indexPathsForVisibleItems(), QList<IndexPath>{(IndexPath{0, 0})});

    distances.clear();
    dragWithoutRelease(&view, QPoint(250, 200), QPoint(100, 200));
    EXPECT_EQ(view.indexPathsForVisibleItems(), (QList<IndexPath>{{0, 0}, {1, 0}})) << "mid-way two pages show";
    ASSERT_GE(distances.size(), 2);
    EXPECT_EQ(distances.last() - distances[distances.size() - 2], 300) << "one page apart";
    qmtest::Finger(&view).release(QPoint(100, 200));
    QTRY_COMPARE_WITH_TIMEOUT(view.contentOffset(), QPointF(300, 0), 2000);
    EXPECT_EQ(view.indexPathsForVisibleItems(), QList<IndexPath>{(IndexPath{1, 0})});
    EXPECT_TRUE(numbers.ended.contains(IndexPath{0, 0}));

    view.scrollToItemAtIndexPath({3, 0}, ui::CollectionView::ScrollPosition::Right, false);
    EXPECT_EQ(view.contentOffset(), QPointF(900, 0));
    view.scrollToItemAtIndexPath({2, 0}, ui::CollectionView::ScrollPosition::CenteredHorizontally, false);
    EXPECT_EQ(view.contentOffset(), QPointF(600, 0));
}

} // namespace
