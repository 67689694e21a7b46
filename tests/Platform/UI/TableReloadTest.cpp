// What a table asks its data source and delegate when rows change: heights are kept,
// reloads wait for one layout pass, visible cells are configured where they stand, and
// the rows on screen are found from cumulative offsets.
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <ostream>

namespace {

constexpr qreal kWidth = 375;
constexpr qreal kHeight = 440;
constexpr int kReloadWaitMs = 2000;

class CountedCell : public ui::TableViewCell {
public:
    CountedCell()
        : ui::TableViewCell(QStringLiteral("counted"))
    {
        label = new ui::Label(contentView());
        label->setFrame(15, 0, 200, 20);
    }
    void prepareForReuse() override { ++reuses; }

    ui::Label *label = nullptr;
    int reuses = 0;
};

// Rows of varied heights (some hidden at zero); counts every question the table asks.
class CountingRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    QList<QStringList> sections{QStringList()};
    qreal headerHeight = 0;
    std::function<qreal(const ui::IndexPath &)> heightOf = [](const ui::IndexPath &) { return 44.0; };
    QHash<ui::IndexPath, int> heightCalls;
    QList<ui::IndexPath> cellCalls;
    int created = 0;

    void fill(int section, int rows)
    {
        QStringList &names = sections[section];
        names.clear();
        for (int r = 0; r < rows; ++r)
            names.append(QStringLiteral("%1-%2").arg(section).arg(r));
    }
    [[nodiscard]] int totalHeightCalls() const
    {
        int total = 0;
        for (int calls : heightCalls)
            total += calls;
        return total;
    }
    void resetCounts()
    {
        heightCalls.clear();
        cellCalls.clear();
    }

    int numberOfSectionsInTableView(ui::TableView *) override { return int(sections.size()); }
    int numberOfRowsInSection(ui::TableView *, int section) override { return int(sections.at(section).size()); }
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &path) override
    {
        cellCalls.append(path);
        auto *cell = static_cast<CountedCell *>(table->dequeueReusableCell(QStringLiteral("counted")));
        if (!cell) {
            cell = new CountedCell();
            ++created;
        }
        cell->label->setText(sections.at(path.section).at(path.row));
        return cell;
    }
    qreal heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &path) override
    {
        ++heightCalls[path];
        return heightOf(path);
    }
    qreal heightForHeaderInSection(ui::TableView *, int) override { return headerHeight; }
    qreal heightForFooterInSection(ui::TableView *, int) override { return 0; }
};

QString reloadTextOf(ui::TableViewCell *cell)
{
    auto *counted = dynamic_cast<CountedCell *>(cell);
    return counted ? counted->label->text() : QString();
}

class TableReload : public ::testing::Test {
protected:
    void SetUp() override
    {
        rows.fill(0, 1000);
        table = std::make_unique<ui::TableView>();
        table->setFrame(0, 0, kWidth, kHeight);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->show();
        table->layoutIfNeeded();
        rows.resetCounts();
    }
    void TearDown() override
    {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    // Lets the queued layout pass run, and whatever it might queue after it.
    bool waitForPass(const std::function<bool()> &done)
    {
        const bool reached = QTest::qWaitFor(done, kReloadWaitMs);
        QCoreApplication::processEvents();
        return reached;
    }

    CountingRows rows;
    std::unique_ptr<ui::TableView> table;
};

struct HeightCase {
    const char *name;
    std::function<void(CountingRows &, ui::TableView &)> change;
    QList<ui::IndexPath> asked; // empty: every row
};

void PrintTo(const HeightCase &c, std::ostream *os)
{
    *os << c.name;
}

class HeightsAsked : public TableReload, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(HeightsAsked, OnlyForTheRowsThatChanged)
{
    const HeightCase &c = GetParam();
    c.change(rows, *table);
    EXPECT_EQ(rows.totalHeightCalls(), 0) << "nothing is asked before the layout pass";
    ASSERT_TRUE(waitForPass([&] { return rows.totalHeightCalls() > 0; }));
    if (c.asked.isEmpty()) {
        EXPECT_EQ(rows.totalHeightCalls(), rows.sections.at(0).size());
        EXPECT_EQ(rows.heightCalls.size(), rows.sections.at(0).size()) << "each row once";
    } else {
        EXPECT_EQ(rows.heightCalls.keys().size(), c.asked.size());
        for (const ui::IndexPath &path : c.asked)
            EXPECT_EQ(rows.heightCalls.value(path), 1) << path.row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeightsAsked,
    ::testing::Values(
        HeightCase{"ReloadOfOneRow",
                   [](CountingRows &, ui::TableView &t) { t.reloadRowsAtIndexPaths({ui::IndexPath{0, 500}}); },
                   {ui::IndexPath{0, 500}}},
        HeightCase{"InsertOfTwoRows",
                   [](CountingRows &r, ui::TableView &t) {
                       r.sections[0].insert(3, QStringLiteral("new-a"));
                       r.sections[0].insert(700, QStringLiteral("new-b"));
                       t.insertRowsAtIndexPaths({ui::IndexPath{0, 700}, ui::IndexPath{0, 3}});
                   },
                   {ui::IndexPath{0, 3}, ui::IndexPath{0, 700}}},
        HeightCase{"ExplicitInvalidation", [](CountingRows &, ui::TableView &t) { t.invalidateRowHeights(); }, {}},
        HeightCase{"WidthChange", [](CountingRows &, ui::TableView &t) { t.setFrame(0, 0, 320, kHeight); }, {}},
        HeightCase{"FullReload", [](CountingRows &, ui::TableView &t) { t.reloadData(); }, {}}),
    [](const ::testing::TestParamInfo<HeightCase> &info) { return std::string(info.param.name); });

TEST_F(TableReload, SeveralReloadsInOnePassAreAppliedOnce)
{
    table->reloadRowsAtIndexPaths({{0, 1}});
    table->reloadRowsAtIndexPaths({{0, 1}, {0, 2}});
    table->reloadRowsAtIndexPaths({{0, 2}});
    EXPECT_TRUE(rows.cellCalls.isEmpty());
    ASSERT_TRUE(waitForPass([&] { return !rows.cellCalls.isEmpty(); }));
    EXPECT_EQ(rows.cellCalls, (QList<ui::IndexPath>{{0, 1}, {0, 2}}));
    EXPECT_EQ(rows.heightCalls.value({0, 1}), 1);
    EXPECT_EQ(rows.heightCalls.value({0, 2}), 1);

    rows.resetCounts();
    table->reloadData();
    table->reloadData();
    table->reloadRowsAtIndexPaths({{0, 3}});
    ASSERT_TRUE(waitForPass([&] { return !rows.cellCalls.isEmpty(); }));
    EXPECT_EQ(rows.totalHeightCalls(), rows.sections.at(0).size()) << "three reloads, one pass";
    EXPECT_EQ(rows.cellCalls.size(), 10) << "each visible row once";
}

TEST_F(TableReload, ReadingTheTableBringsPendingReloadsInAtOnce)
{
    rows.sections[0][4] = QStringLiteral("changed");
    rows.heightOf = [](const ui::IndexPath &path) { return path.row == 4 ? 100.0 : 44.0; };
    table->reloadRowsAtIndexPaths({{0, 4}});
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 5}), QRectF(0, 4 * 44 + 100, kWidth, 44));
    EXPECT_EQ(reloadTextOf(table->cellForRowAtIndexPath({0, 4})), "changed");
    EXPECT_EQ(table->contentSize().height(), 999 * 44 + 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(rows.totalHeightCalls(), 1) << "the layout pass found nothing left to do";
}

TEST_F(TableReload, AVisibleRowIsReconfiguredInItsOwnCell)
{
    CountedCell *before = static_cast<CountedCell *>(table->cellForRowAtIndexPath({0, 4}));
    ASSERT_NE(before, nullptr);
    const int created = rows.created;
    rows.sections[0][4] = QStringLiteral("live");
    table->reloadRowsAtIndexPaths({{0, 4}});
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 4}), before) << "the same object";
    EXPECT_EQ(before->label->text(), "live");
    EXPECT_TRUE(before->isVisible());
    EXPECT_EQ(before->reuses, 0) << "configured in place, not prepared for reuse";
    EXPECT_EQ(rows.created, created);

    const QList<ui::TableViewCell *> shown = table->visibleCells();
    rows.sections[0][0] = QStringLiteral("reloaded");
    table->reloadData();
    EXPECT_EQ(table->visibleCells(), shown) << "a full reload keeps the cells on screen too";
    EXPECT_EQ(reloadTextOf(table->visibleCells().first()), "reloaded");
}

TEST_F(TableReload, InsertedRowsMoveTheRowsBelowThem)
{
    ui::TableViewCell *third = table->cellForRowAtIndexPath({0, 2});
    rows.sections[0].insert(1, QStringLiteral("inserted"));
    table->insertRowsAtIndexPaths({{0, 1}});
    EXPECT_EQ(table->numberOfRowsInSection(0), 1001);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3}), third) << "the row's cell moved with it";
    EXPECT_EQ(third->frame().y(), 3 * 44);
    EXPECT_EQ(reloadTextOf(table->cellForRowAtIndexPath({0, 1})), "inserted");
    EXPECT_EQ(rows.cellCalls, (QList<ui::IndexPath>{{0, 1}})) << "only the new row was asked";
}

TEST_F(TableReload, ACountThatDoesNotAddUpReloadsEverything)
{
    rows.fill(0, 5); // changed behind the table's back, then only one row reloaded
    table->reloadRowsAtIndexPaths({{0, 900}});
    EXPECT_EQ(table->numberOfRowsInSection(0), 5);
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 5);

    rows.sections[0].append(QStringLiteral("one"));
    table->insertRowsAtIndexPaths({{0, 3}, {0, 4}}); // two announced, one added
    EXPECT_EQ(table->numberOfRowsInSection(0), 6);
    EXPECT_EQ(reloadTextOf(table->cellForRowAtIndexPath({0, 5})), "one");
}

// Visible rows by brute force: every row with a height that reaches into the band.
QList<ui::IndexPath> rowsInBand(const CountingRows &rows, qreal top, qreal bottom)
{
    QList<ui::IndexPath> found;
    qreal y = 0;
    for (int s = 0; s < rows.sections.size(); ++s) {
        y += rows.headerHeight;
        for (int r = 0; r < rows.sections.at(s).size(); ++r) {
            const qreal height = rows.heightOf({s, r});
            if (height > 0 && y < bottom && y + height > top)
                found.append({s, r});
            y += height;
        }
    }
    return found;
}

TEST_F(TableReload, UniformRowsAreNeverAskedForAndStandWhereOwnHeightsWouldPutThem)
{
    rows.sections = {QStringList(), QStringList(), QStringList()};
    for (int s = 0; s < 3; ++s)
        rows.fill(s, 300);
    rows.headerHeight = 30;
    rows.heightOf = [](const ui::IndexPath &) { return 100.0; }; // what the table must not use
    table->setRowHeight(44);
    table->setUniformRowHeights(true);
    table->reloadData();
    EXPECT_EQ(table->contentSize().height(), 3 * (30 + 300 * 44));

    const auto uniform = [](const ui::IndexPath &) { return 44.0; };
    for (const qreal y : {0.0, 13250.5, table->rectForHeaderInSection(2).top() - 200, table->maximumContentOffset().y()}) {
        SCOPED_TRACE(y);
        table->setContentOffset(QPointF(0, y));
        CountingRows expected;
        expected.sections = rows.sections;
        expected.headerHeight = 30;
        expected.heightOf = uniform;
        const QList<ui::IndexPath> shown = rowsInBand(expected, y, y + kHeight);
        EXPECT_EQ(table->indexPathsForVisibleRows(), shown);
        for (const ui::IndexPath &path : shown) {
            const QRectF rect = table->rectForRowAtIndexPath(path);
            EXPECT_EQ(table->cellForRowAtIndexPath(path)->frame(), rect);
            EXPECT_EQ(table->indexPathForRowAtPoint(QPointF(10, rect.bottom() - 0.5)), path);
        }
    }
    EXPECT_FALSE(table->indexPathForRowAtPoint(QPointF(10, table->rectForHeaderInSection(1).top() + 1)));

    table->setContentOffset(QPointF(0, 0));
    rows.sections[0].insert(1, QStringLiteral("inserted"));
    table->insertRowsAtIndexPaths({{0, 1}});
    table->reloadRowsAtIndexPaths({{0, 3}});
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}), QRectF(0, 30 + 2 * 44, kWidth, 44));
    EXPECT_EQ(reloadTextOf(table->cellForRowAtIndexPath({0, 1})), "inserted");
    EXPECT_EQ(rows.totalHeightCalls(), 0);

    table->setUniformRowHeights(false);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}), QRectF(0, 30 + 2 * 100, kWidth, 100));
    EXPECT_EQ(rows.totalHeightCalls(), 901) << "own heights again: every row asked";
}

struct RangeCase {
    const char *name;
    std::function<qreal(const ui::TableView &)> offset;
};

void PrintTo(const RangeCase &c, std::ostream *os)
{
    *os << c.name;
}

class VisibleRange : public TableReload, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(VisibleRange, MatchesEveryRowInView)
{
    rows.sections = {QStringList(), QStringList(), QStringList()};
    for (int s = 0; s < 3; ++s)
        rows.fill(s, 300);
    rows.headerHeight = 30;
    rows.heightOf = [](const ui::IndexPath &path) {
        return path.row % 13 == 5 ? 0.0 : 20.0 + (path.row * 7 + path.section * 11) % 40;
    };
    table->reloadData();
    const qreal y = GetParam().offset(*table);
    table->setContentOffset(QPointF(0, y));

    const QList<ui::IndexPath> expected = rowsInBand(rows, y, y + kHeight);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(table->indexPathsForVisibleRows(), expected);
    for (const ui::IndexPath &path : expected) {
        const QRectF rect = table->rectForRowAtIndexPath(path);
        EXPECT_EQ(table->cellForRowAtIndexPath(path)->frame(), rect);
        EXPECT_EQ(table->indexPathForRowAtPoint(QPointF(10, rect.top())), path);
        EXPECT_EQ(table->indexPathForRowAtPoint(QPointF(10, rect.bottom() - 0.5)), path);
    }
    EXPECT_FALSE(table->indexPathForRowAtPoint(QPointF(10, table->rectForHeaderInSection(1).top() + 1)))
        << "a header is no row";
}

INSTANTIATE_TEST_SUITE_P(
    Table, VisibleRange,
    ::testing::Values(RangeCase{"Top", [](const ui::TableView &) { return 0.0; }},
                      RangeCase{"MiddleOfASection",
                                [](const ui::TableView &t) { return t.contentSize().height() / 2 + 0.5; }},
                      RangeCase{"AcrossASectionBoundary",
                                [](const ui::TableView &t) { return t.rectForHeaderInSection(2).top() - 200; }},
                      RangeCase{"End", [](const ui::TableView &t) { return t.maximumContentOffset().y(); }}),
    [](const ::testing::TestParamInfo<RangeCase> &info) { return std::string(info.param.name); });

TEST_F(TableReload, ASectionReloadAsksOnlyItsRowsOrEverythingWhenItsCountChanged)
{
    rows.sections = {QStringList(), QStringList(), QStringList()};
    for (int s = 0; s < 3; ++s)
        rows.fill(s, 3);
    table->reloadData();
    table->layoutIfNeeded();
    rows.resetCounts();

    rows.sections[1][2] = QStringLiteral("changed");
    table->reloadSections({1});
    ASSERT_TRUE(waitForPass([&] { return rows.totalHeightCalls() > 0; }));
    EXPECT_EQ(rows.heightCalls.keys().size(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(rows.heightCalls.value(ui::IndexPath{1, r}), 1) << r;
    EXPECT_EQ(reloadTextOf(table->cellForRowAtIndexPath(ui::IndexPath{1, 2})), QStringLiteral("changed"));

    // The section grows: the rows below move, so every row is asked again.
    rows.resetCounts();
    rows.fill(1, 5);
    table->reloadSections({1});
    EXPECT_EQ(table->numberOfRowsInSection(1), 5);
    EXPECT_EQ(rows.totalHeightCalls(), 11);
    EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath{2, 0}).top(), 8 * 44.0);
    EXPECT_EQ(reloadTextOf(table->cellForRowAtIndexPath(ui::IndexPath{2, 0})), QStringLiteral("2-0"));
}

} // namespace
