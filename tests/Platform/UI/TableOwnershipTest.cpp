// Who owns what a table shows: a row's subscriptions belong to its cell and end when the
// cell is handed out again or goes; section headers survive reloads when their delegate
// takes them back, so a press that spans a reload still taps.
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "tests/support/Taps.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

constexpr qreal kOwnershipWidth = 375;
constexpr qreal kOwnershipHeight = 440;
constexpr qreal kRowHeight = 44;
constexpr qreal kHeaderHeight = 40;
const QString kCellId = QStringLiteral("row");
const QString kHeaderId = QStringLiteral("header");

class ButtonCell : public ui::TableViewCell {
    Q_OBJECT
public:
    explicit ButtonCell(const QString &identifier)
        : ui::TableViewCell(identifier)
    {
        button = new ui::Button(contentView());
        button->setFrame(0, 0, 100, kRowHeight);
    }
    ui::Button *button = nullptr;
};

class OtherCell : public ui::TableViewCell {
    Q_OBJECT
public:
    explicit OtherCell(const QString &identifier)
        : ui::TableViewCell(identifier)
    {
    }
};

// A screen-like owner: its rows subscribe to a feed of its own and to their buttons, and it
// keeps per-row state that a late callback would write into.
class OwnedRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    int rows = 40;
    bool dequeueHeaders = true;
    reactive::Subject<int> feed;
    QHash<int, int> fed;     // row -> values seen by its cell
    QHash<int, int> tapped;  // row -> taps
    int headerTaps = 0;
    int headersMade = 0;

    int numberOfSectionsInTableView(ui::TableView *) override { return 1; }
    int numberOfRowsInSection(ui::TableView *, int) override { return rows; }
    qreal heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &) override { return kRowHeight; }
    qreal heightForHeaderInSection(ui::TableView *, int) override { return kHeaderHeight; }
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &path) override
    {
        auto *cell = table->dequeueReusableCell<ButtonCell>(kCellId);
        const int row = path.row;
        cell->reuseDisposables() += feed.signal().subscribe([this, row](int) { ++fed[row]; });
        cell->reuseDisposables() += cell->button->clicks().subscribe([this, row](reactive::Unit) { ++tapped[row]; });
        return cell;
    }
    ui::View *viewForHeaderInSection(ui::TableView *table, int) override
    {
        if (dequeueHeaders) {
            if (auto *kept = qobject_cast<ui::Button *>(table->dequeueReusableHeaderFooterView(kHeaderId)))
                return kept;
        }
        ++headersMade;
        auto *button = new ui::Button();
        taps += button->clicks().subscribe([this](reactive::Unit) { ++headerTaps; });
        return button;
    }
    reactive::CompositeDisposable taps;
};

class TableOwnership : public ::testing::Test {
protected:
    void SetUp() override
    {
        table = std::make_unique<ui::TableView>();
        table->setFrame(0, 0, kOwnershipWidth, kOwnershipHeight);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->show();
        table->layoutIfNeeded();
    }
    void TearDown() override
    {
        if (table) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }
    // Lets the queued layout pass and deferred deletes run.
    void settle()
    {
        table->layoutIfNeeded();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    int visibleRows() const { return int(table->indexPathsForVisibleRows().size()); }

    OwnedRows rows;
    std::unique_ptr<ui::TableView> table;
};

TEST_F(TableOwnership, EachShownRowHoldsExactlyOneSubscriptionThroughReloads)
{
    const int shown = visibleRows();
    ASSERT_GT(shown, 0);
    ASSERT_LT(shown, rows.rows);
    for (int i = 0; i < 100; ++i) {
        table->reloadData();
        table->layoutIfNeeded();
    }
    rows.feed.sendNext(1);
    EXPECT_EQ(rows.fed.size(), shown) << "only rows on screen listen";
    for (int value : std::as_const(rows.fed))
        EXPECT_EQ(value, 1) << "a reloaded row must not keep the subscriptions of its earlier configurations";
    EXPECT_EQ(rows.feed.subscriberCount(), shown);
}

TEST_F(TableOwnership, ARowScrolledOutStopsListening)
{
    table->scrollToRowAtIndexPath(ui::IndexPath::forRow(rows.rows - 1, 0), ui::TableView::ScrollPosition::Bottom,
                                  false);
    settle();
    rows.feed.sendNext(1);
    EXPECT_FALSE(rows.fed.contains(0)) << "the first row's cell went to the pool and with it its subscription";
    EXPECT_TRUE(rows.fed.contains(rows.rows - 1));
    EXPECT_EQ(rows.feed.subscriberCount(), visibleRows());
}

TEST_F(TableOwnership, DestroyingTheTableEndsEveryRowSubscription)
{
    ASSERT_GT(rows.feed.subscriberCount(), 0);
    table.reset();
    EXPECT_EQ(rows.feed.subscriberCount(), 0);
    rows.feed.sendNext(1);
    EXPECT_TRUE(rows.fed.isEmpty());
}

TEST_F(TableOwnership, ATapOnARowButtonReachesTheRowItWasConfiguredFor)
{
    auto *cell = qobject_cast<ButtonCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(2, 0)));
    ASSERT_NE(cell, nullptr);
    table->reloadData();
    table->layoutIfNeeded();
    qmtest::tapAt(cell->button, QPoint(5, 5));
    EXPECT_EQ(rows.tapped.value(2), 1);
    EXPECT_EQ(rows.tapped.size(), 1);
}

TEST_F(TableOwnership, TypedDequeueGivesBackTheSameClassAndNeverNull)
{
    // A data source that asks for another class under the same identifier gets a new cell
    // of its own class rather than a wrong cast.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("another class"));
    table->scrollToRowAtIndexPath(ui::IndexPath::forRow(rows.rows - 1, 0), ui::TableView::ScrollPosition::Bottom,
                                  false);
    settle();
    OtherCell *other = table->dequeueReusableCell<OtherCell>(kCellId);
    ASSERT_NE(other, nullptr);
    delete other;
    ButtonCell *same = table->dequeueReusableCell<ButtonCell>(kCellId);
    EXPECT_NE(same, nullptr);
}

TEST_F(TableOwnership, AHeaderTakenBackByItsDelegateSurvivesReloads)
{
    QPointer<ui::View> header = table->headerViewForSection(0);
    ASSERT_TRUE(header);
    for (int i = 0; i < 5; ++i) {
        table->reloadData();
        settle();
    }
    EXPECT_EQ(table->headerViewForSection(0), header.data());
    EXPECT_EQ(rows.headersMade, 1);
}

TEST_F(TableOwnership, AHeaderNotTakenBackIsReplacedAndDeleted)
{
    rows.dequeueHeaders = false;
    QPointer<ui::View> header = table->headerViewForSection(0);
    table->reloadData();
    settle();
    EXPECT_FALSE(header) << "the old header goes once the new one is placed";
    EXPECT_NE(table->headerViewForSection(0), nullptr);
    EXPECT_EQ(rows.headersMade, 2);
}

TEST_F(TableOwnership, APressThatSpansAReloadStillTapsTheHeader)
{
    auto *header = qobject_cast<ui::Button *>(table->headerViewForSection(0));
    ASSERT_NE(header, nullptr);
    qmtest::Finger(header).press(QPoint(5, 5));
    table->reloadData();
    settle();
    qmtest::Finger(header).release(QPoint(5, 5));
    EXPECT_EQ(rows.headerTaps, 1);
}

} // namespace

#include "TableOwnershipTest.moc"
