/*
 * Tests a table view that takes its rows and its answers from one object acting as both its data
 * source and its delegate. The fixture builds a table 375 wide and ten rows tall, points it at a
 * Rows instance and reloads, and each test then checks layout, cell reuse, section headers and
 * footers, selection, scrolling, and the refresh header and footer. Rows counts the cells it
 * builds and logs the paths the table displays and selects, so a test can check what the table
 * asked for as well as what it shows. A test that changes Rows must reload or call make() again
 * before the table sees the change.
 */
#include "Drag.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/RefreshFooter.h"
#include "Platform/UI/RefreshHeader.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "Platform/UI/TapGesture.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

namespace {

// Nothing here gives the table a row height, so every expected frame assumes 44 is the table's own
// row height; the visible height, 44 × 10 = 440, appears as a literal in the footer test.
constexpr qreal kRow = 44;
constexpr int kVisibleRows = 10;

// One label across the content view; reuses counts prepareForReuse calls, so a test can tell a
// recycled cell from a new one.
class RowCell : public ui::TableViewCell {
public:
    explicit RowCell(const QString &identifier)
        : ui::TableViewCell(identifier)
    {
        // The label is a child of the content view, 200 wide from x = 15 and one row tall.
        label = new ui::Label(contentView());
        label->setFrame(15, 0, 200, kRow);
    }
    void prepareForReuse() override { ++reuses; }

    ui::Label *label = nullptr;
    int reuses = 0;
};

// Rows named "section-row"; records what the table asks and reports.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // One entry per section, each its row count; the default is one section of 100 rows, 4400
    // points of content.
    QList<int> rowsPerSection{100};
    QList<ui::IndexPath> selected;
    QList<ui::IndexPath> displayed;
    int created = 0;
    qreal headerHeight = 0;
    qreal footerHeight = 0;
    bool withButton = false;

    int numberOfSectionsInTableView(ui::TableView *) override { return int(rowsPerSection.size()); }
    int numberOfRowsInSection(ui::TableView *, int section) override { return rowsPerSection.at(section); }
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &path) override
    {
        // A null return means no cell is waiting for reuse, so a new one is built and counted;
        // created therefore stays at the number of cells ever built, ten for a full screen.
        auto *cell = static_cast<RowCell *>(table->dequeueReusableCell("row"));
        if (!cell) {
            cell = new RowCell("row");
            ++created;
            // Read only when a cell is built, so a test sets it before make() for every cell to
            // carry the button.
            if (withButton) {
                auto *button = new ui::Button(cell->contentView());
                button->setObjectName("cellButton");
                button->setFrame(300, 0, 75, kRow);
            }
        }
        // The label reads "section-row": path {0, 3} gives "0-3", which textOf reads back.
        cell->label->setText(QString("%1-%2").arg(path.section).arg(path.row));
        return cell;
    }
    qreal heightForHeaderInSection(ui::TableView *, int) override { return headerHeight; }
    qreal heightForFooterInSection(ui::TableView *, int) override { return footerHeight; }
    ui::View *viewForHeaderInSection(ui::TableView *, int section) override
    {
        // The label has no parent here; the table places it in the header's rect.
        return new ui::Label(QString("header %1").arg(section), nullptr);
    }
    ui::View *viewForFooterInSection(ui::TableView *, int section) override
    {
        return new ui::Label(QString("footer %1").arg(section), nullptr);
    }
    void willDisplayCell(ui::TableView *, ui::TableViewCell *, const ui::IndexPath &path) override
    {
        displayed.append(path);
    }
    void didSelectRowAtIndexPath(ui::TableView *, const ui::IndexPath &path) override { selected.append(path); }
};

// Gives an empty string for a null cell or one that is not a RowCell, so a test can compare the
// text of a row that has no cell.
QString textOf(ui::TableViewCell *cell)
{
    auto *row = dynamic_cast<RowCell *>(cell);
    return row ? row->label->text() : QString();
}

class Table : public ::testing::Test {
protected:
    void SetUp() override { make(ui::TableView::Style::Plain); }
    // Can be called again after Rows changes; the new table replaces the old one, and reloadData
    // lays out at once so a test reads cells without waiting.
    void make(ui::TableView::Style style)
    {
        table = std::make_unique<ui::TableView>(style);
        table->setFrame(0, 0, 375, kRow * kVisibleRows);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->show();
        table->reloadData();
    }
    void TearDown() override
    {
        // table is empty after a test hands it to another owner, as the tap-filter test does.
        if (!table)
            return;
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }

    Rows rows;
    std::unique_ptr<ui::TableView> table;
};

TEST_F(Table, OnlyTheRowsInViewHaveCells)
{
    // 100 rows × 44 = 4400 points tall.
    EXPECT_EQ(table->contentSize(), QSizeF(375, 100 * kRow));
    const auto visible = table->indexPathsForVisibleRows();
    // 440 / 44 is exactly 10, so no row shows only in part at offset 0.
    ASSERT_EQ(visible.size(), kVisibleRows);
    EXPECT_EQ(visible.first(), ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(visible.last(), ui::IndexPath::forRow(9, 0));
    EXPECT_EQ(textOf(table->cellForRowAtIndexPath({0, 3})), "0-3");
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3})->frame(), QRectF(0, 3 * kRow, 375, kRow));
    // Row 20 starts at y = 880, below the 440 in view, so it has no cell.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 20}), nullptr);
    EXPECT_EQ(rows.created, kVisibleRows);
    EXPECT_EQ(rows.displayed.size(), kVisibleRows);
}

TEST_F(Table, CellsScrolledOutAreReusedForRowsScrolledIn)
{
    const QList<ui::TableViewCell *> first = table->visibleCells();
    // An offset of 50 × 44 = 2200 puts row 50 at the top, and rows 50 to 59 in view.
    table->setContentOffset(QPointF(0, 50 * kRow));
    const QList<ui::TableViewCell *> later = table->visibleCells();
    EXPECT_EQ(textOf(later.first()), "0-50");
    EXPECT_EQ(textOf(later.last()), "0-59");
    EXPECT_EQ(rows.created, kVisibleRows) << "no new cell was needed";
    for (ui::TableViewCell *cell : later)
        EXPECT_TRUE(first.contains(cell));
    EXPECT_GT(static_cast<RowCell *>(later.first())->reuses, 0);
    // frame() is in content coordinates (row 3 at 132 above), while geometry() is the row's place
    // in the table widget.
    EXPECT_EQ(later.first()->geometry().y(), 0) << "the row at the offset is drawn at the top";

    // At 2222 row 50 shows its lower half and row 60 its upper half: rows 50 to 60, eleven of
    // them.
    table->setContentOffset(QPointF(0, 50 * kRow + kRow / 2));
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), kVisibleRows + 1) << "half rows at both ends";
}

TEST_F(Table, ReloadAsksAgainAndKeepsTheOffsetInsideTheContent)
{
    // 90 × 44 = 3960, the largest offset for 4400 of content in a 440 view.
    table->setContentOffset(QPointF(0, 90 * kRow));
    rows.rowsPerSection = {12};
    table->reloadData();
    // Twelve rows make 528 of content, so the offset is clamped to 528 − 440 = 88, two rows.
    EXPECT_EQ(table->contentOffset().y(), 2 * kRow);
    EXPECT_EQ(textOf(table->visibleCells().last()), "0-11");
    // An empty list means zero sections, and so no cells at all.
    rows.rowsPerSection = {};
    table->reloadData();
    EXPECT_TRUE(table->visibleCells().isEmpty());
}

TEST_F(Table, GroupedSectionsHaveHeadersFootersAndNoLastSeparator)
{
    rows.rowsPerSection = {2, 3};
    rows.headerHeight = 30;
    rows.footerHeight = 10;
    make(ui::TableView::Style::Grouped);
    // Section 0 takes header 30 + two rows 88 + footer 10, so section 1's header starts at 128.
    EXPECT_EQ(table->rectForHeaderInSection(1), QRectF(0, 30 + 2 * kRow + 10, 375, 30));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), QRectF(0, 30 + 2 * kRow + 10 + 30, 375, kRow));
    // 2 × 30 + 5 × 44 + 2 × 10 = 300.
    EXPECT_EQ(table->contentSize().height(), 2 * 30 + 5 * kRow + 2 * 10);
    auto *header = qobject_cast<ui::Label *>(table->headerViewForSection(1));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text(), "header 1");
    EXPECT_EQ(header->frame(), table->rectForHeaderInSection(1));
    auto *footer = qobject_cast<ui::Label *>(table->footerViewForSection(0));
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->frame(), table->rectForFooterInSection(0));

    // Assumes the separator is the last direct child the cell added.
    const auto separatorShown = [](ui::TableViewCell *cell) {
        const auto children = cell->findChildren<ui::View *>(Qt::FindDirectChildrenOnly);
        return children.last()->isVisibleTo(cell); // the separator is the newest child
    };
    EXPECT_TRUE(separatorShown(table->cellForRowAtIndexPath({1, 1})));
    // Row 2 is the last of section 1's three rows.
    EXPECT_FALSE(separatorShown(table->cellForRowAtIndexPath({1, 2}))) << "a group's last row has no line";
}

TEST_F(Table, PlainHeadersStayAtTheTopWhileTheirSectionScrolls)
{
    // Each section is a 30-point header over 30 rows of 44, 1350 in all.
    rows.rowsPerSection = {30, 30};
    rows.headerHeight = 30;
    table->reloadData();
    table->setContentOffset(QPointF(0, 200));
    // At offset 200 section 0's header is pinned at content y 200, the top of the view.
    EXPECT_EQ(table->headerViewForSection(0)->frame().y(), 200);
    // Section 1's header starts at 30 + 30 × 44 = 1350.
    const qreal section1 = table->rectForHeaderInSection(1).y();
    table->setContentOffset(QPointF(0, section1 - 10));
    // At offset 1340 the pinned header would cover 1340–1370 and overlap section 1's header at
    // 1350, so it sits at 1350 − 30 = 1320.
    EXPECT_EQ(table->headerViewForSection(0)->frame().y(), section1 - 30) << "pushed up by the next section";
}

TEST_F(Table, ClickOnARowSelectsItAndCallsTheDelegate)
{
    ui::TableViewCell *cell = table->cellForRowAtIndexPath({0, 2});
    // The point is in the cell's own coordinates.
    qmtest::tapAt(cell, QPoint(100, 20));
    EXPECT_EQ(rows.selected, QList<ui::IndexPath>{ui::IndexPath::forRow(2, 0)});
    EXPECT_TRUE(cell->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), ui::IndexPath::forRow(2, 0));

    // Row 4 is on screen, so the tap is made and its selection reported.
    EXPECT_TRUE(qmtest::tapRow(table.get(), {0, 4}));
    EXPECT_FALSE(cell->isSelected()) << "one row is selected at a time";
    // Deselecting from code does not reach the delegate.
    table->deselectRowAtIndexPath({0, 4}, true);
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 4})->isSelected());
    // The table's own tapRow, a row's tap from code, takes only a row on screen.
    EXPECT_FALSE(table->tapRow({0, 40})) << "a row off screen cannot be tapped";
    // One entry for row 2 and one for row 4; the deselect and the refused tap added none.
    EXPECT_EQ(rows.selected.size(), 2);
}

TEST_F(Table, AButtonInACellTakesTheTapFromTheRow)
{
    rows.withButton = true;
    // A new table, so every cell is built with withButton set.
    make(ui::TableView::Style::Plain);
    auto *button = table->cellForRowAtIndexPath({0, 1})->findChild<ui::Button *>("cellButton");
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    qmtest::ScopedSubscription subscription = button->clicks().subscribe([&](const reactive::Unit &) { ++clicks; });
    qmtest::tap(button);
    EXPECT_EQ(clicks, 1);
    // The button took the tap, so the row was not selected.
    EXPECT_TRUE(rows.selected.isEmpty());
    subscription.dispose();
}

TEST_F(Table, DraggingScrollsAndDoesNotSelect)
{
    QList<QPointF> offsets;
    qmtest::ScopedSubscription subscription = table->didScroll().subscribe([&](const QPointF &o) { offsets << o; });
    // Row 8 is under the press; the drag goes to the table, which stays put while its
    // rows move (the test's positions are widget-relative).
    drag(table.get(), QPoint(100, 8 * kRow + 20), QPoint(100, 8 * kRow + 20 - 300));
    // The press is at row 8 (y 372) and the release 300 higher (y 72), so the content moves by
    // 300.
    EXPECT_EQ(table->contentOffset(), QPointF(0, 300));
    EXPECT_FALSE(offsets.isEmpty());
    EXPECT_EQ(offsets.last(), QPointF(0, 300));
    EXPECT_TRUE(rows.selected.isEmpty());

    // Row 99 at the bottom is the end of the content, so the offset is the largest one, 3960.
    table->scrollToRowAtIndexPath({0, 99}, ui::TableView::ScrollPosition::Bottom, false);
    EXPECT_EQ(table->contentOffset(), table->maximumContentOffset());
    table->scrollToRowAtIndexPath({0, 3}, ui::TableView::ScrollPosition::Top, true);
    EXPECT_EQ(table->contentOffset(), QPointF(0, 3 * kRow));
    subscription.dispose();
}

TEST_F(Table, DraggingPastTheTopSettlesBack)
{
    // A 40-point pull down from offset 0 goes past the top; on release the offset returns to 0.
    drag(table.get(), QPoint(100, 100), QPoint(100, 140));
    EXPECT_EQ(table->contentOffset(), QPointF(0, 0));
}

TEST_F(Table, PullingDownPastTheHeaderRefreshesUntilEnded)
{
    // Built as the table's child, the header is at once the table's refresh header.
    auto *header = new ui::RefreshHeader(table.get());
    EXPECT_EQ(table->refreshHeader(), header);
    int requests = 0;
    qmtest::ScopedSubscription subscription = header->refreshRequests().subscribe([&](const reactive::Unit &) { ++requests; });

    // A 30-point pull is released short of the distance that starts a refresh.
    drag(table.get(), QPoint(100, 100), QPoint(100, 130));
    EXPECT_EQ(header->state(), ui::RefreshControl::State::Idle) << "30 points is not far enough";
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(table->contentOffset().y(), 0);

    // Held 100 past the top, the offset is −100 and the header shows its Pulling title.
    dragWithoutRelease(table.get(), QPoint(100, 100), QPoint(100, 200));
    EXPECT_EQ(table->contentOffset().y(), -100);
    EXPECT_EQ(header->state(), ui::RefreshControl::State::Pulling);
    EXPECT_EQ(header->displayedTitle(), header->title(ui::RefreshControl::State::Pulling));
    EXPECT_TRUE(header->isVisible());
    // Released that far, the header starts refreshing, asks once, and holds the offset at minus
    // its own height so it stays in view.
    qmtest::Finger(table.get()).release(QPoint(100, 200));
    EXPECT_EQ(header->state(), ui::RefreshControl::State::Refreshing);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(table->contentOffset().y(), -header->frame().height()) << "the header stays in view";

    header->endRefreshing();
    EXPECT_EQ(header->state(), ui::RefreshControl::State::Idle);
    EXPECT_EQ(table->contentOffset().y(), 0);
    // Ending the refresh removes the inset that kept the header shown.
    EXPECT_EQ(table->contentInset(), QMarginsF());

    // The second call finds the header already refreshing and asks nothing.
    header->beginRefreshing();
    header->beginRefreshing();
    EXPECT_EQ(requests, 2) << "beginning twice asks once";
    header->endRefreshing();
    subscription.dispose();
}

TEST_F(Table, PullingUpPastTheEndLoadsMoreUntilNoMoreData)
{
    // 20 rows make 880 of content, so the largest offset is 880 − 440 = 440.
    rows.rowsPerSection = {20};
    table->reloadData();
    auto *footer = new ui::RefreshFooter(table.get());
    int requests = 0;
    qmtest::ScopedSubscription subscription = footer->refreshRequests().subscribe([&](const reactive::Unit &) { ++requests; });
    // The footer sits right at the end of the content.
    EXPECT_EQ(footer->frame().y(), 20 * kRow);

    // Pressed at y 430, near the view's bottom, and moved up 500: 60 past the largest offset of
    // 440.
    drag(table.get(), QPoint(100, 430), QPoint(100, 430 - (440 + 60)), 10);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(footer->state(), ui::RefreshControl::State::Refreshing);
    // The offset holds the footer in view at the bottom: 880 + its height − 440.
    EXPECT_EQ(table->contentOffset().y(), 20 * kRow + footer->frame().height() - 440);

    // The new rows arrive before the refresh ends, so the footer moves down to 30 × 44 = 1320.
    rows.rowsPerSection = {30};
    table->reloadData();
    footer->endRefreshing();
    EXPECT_EQ(footer->frame().y(), 30 * kRow) << "the footer follows the content";
    // 924 − 440 = 484 puts the view's bottom at row 20's bottom, so the first new row shows.
    EXPECT_EQ(table->contentOffset().y(), 20 * kRow + kRow - 440) << "the first new row is in view";
    EXPECT_NE(table->cellForRowAtIndexPath({0, 20}), nullptr);

    // After this, pulling past the end asks for nothing more; requests stays 1 until
    // resetNoMoreData.
    footer->endRefreshingWithNoMoreData();
    table->setContentOffset(table->maximumContentOffset());
    drag(table.get(), QPoint(100, 430), QPoint(100, 300), 10);
    EXPECT_EQ(footer->state(), ui::RefreshControl::State::NoMoreData);
    EXPECT_EQ(footer->displayedTitle(), footer->title(ui::RefreshControl::State::NoMoreData));
    EXPECT_EQ(requests, 1);
    footer->resetNoMoreData();
    EXPECT_EQ(footer->state(), ui::RefreshControl::State::Idle);
    subscription.dispose();
}

TEST_F(Table, OuterTapFilterTellsRowsFromTheSpaceBesideThem)
{
    // Three rows fill 132 of the 440-tall table, leaving 308 empty below them.
    rows.rowsPerSection = {3};
    table->reloadData();
    ui::View list;
    list.setFrame(0, 0, 375, 600);
    // With table empty, TearDown does nothing.
    ui::TableView *rowsTable = table.release(); // the list owns it from here
    list.addSubview(rowsTable);
    list.show();
    auto *outerTap = new ui::TapGesture(&list);
    // Hit-test: a touch that lands in a row's cell belongs to the table.
    outerTap->setShouldReceiveTouch([&list](const QPointF &point) {
        // Walks from the deepest widget under the point up to the list; any cell on the way means
        // the touch is the table's.
        for (QWidget *w = list.childAt(point.toPoint()); w && w != &list; w = w->parentWidget()) {
            if (qobject_cast<ui::TableViewCell *>(w))
                return false;
        }
        return true;
    });
    int outside = 0;
    qmtest::ScopedSubscription subscription = outerTap->actions().subscribe([&](ui::GestureRecognizer *) { ++outside; });

    qmtest::tapAt(rowsTable->cellForRowAtIndexPath({0, 1}), QPoint(50, 20));
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(rows.selected.size(), 1);
    // y 300 is inside the table but below its last row at 132.
    qmtest::tapAt(rowsTable, QPoint(50, 300));
    EXPECT_EQ(outside, 1) << "the table's empty area below its rows";
    // The table ends at 440, so y 500 is on the list itself.
    qmtest::tapAt(&list, QPoint(50, 500));
    EXPECT_EQ(outside, 2) << "the backdrop below the table";
    // Neither outer tap selected a row.
    EXPECT_EQ(rows.selected.size(), 1);
    subscription.dispose();
}

} // namespace
