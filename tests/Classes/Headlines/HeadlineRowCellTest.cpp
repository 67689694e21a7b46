// The headline list row with headlines and influence values from the gateway: field
// widths follow the row's width, the first related stock and theme or "无" (also
// after reuse), the time as sent, the influence value of the shared map, and taps
// reaching only the subscription made for the headline shown.
#include "Classes/Headlines/HeadlineRowCell.h"
#include "Classes/Headlines/HeadlineStore.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/AppTest.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Waits.h"
#include "tools/gateway/HeadlineRoutes.h"

#include <QTest>

#include <functional>

namespace {

using qmtest::kWaitMs;

class HeadlineRowCellTest : public qmtest::AppTest {
protected:
    // Each test starts from the gateway's first page and its influence values already merged into
    // the shared map, as the headlines tab loads them.
    void SetUp() override
    {
        AppTest::SetUp();
        qmres::init();
        model().powerMap().clear();
        // The first list page and its influence values, as the headlines tab loads them.
        QJsonArray days;
        // Both subscriptions are scoped to SetUp; the lambdas fill locals that the waits below
        // poll.
        qmtest::ScopedSubscription list = model().getNewsListWithPage(1, false).subscribe([&](const QJsonObject &reply) {
            days = reply.value(QStringLiteral("payload")).toArray();
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !days.isEmpty(); }, kWaitMs));
        bool powered = false;
        qmtest::ScopedSubscription power = model().getNewsPower(days).subscribe([&](const headlines::HeadlineStore::SharedPowerMap &) { powered = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return powered; }, kWaitMs));
        // Day arrays are flattened into one list; at least 8 headlines are needed so the row tests
        // find their cases.
        for (const QJsonValue &day : days)
            _headlines += headlines::HeadlineRecord::mapHeadLines(day.toArray());
        ASSERT_GE(_headlines.size(), 8);
    }
    void TearDown() override
    {
        model().powerMap().clear();
        AppTest::TearDown();
    }
    static headlines::HeadlineStore &model() { return headlines::HeadlineStore::shared(); }

    // Returns the first loaded headline that matches; with none, it records a failure and returns
    // an empty record so the test keeps running.
    headlines::HeadlineRecord first(const std::function<bool(const headlines::HeadlineRecord &)> &wanted) const
    {
        for (const auto &headline : _headlines) {
            if (wanted(headline))
                return headline;
        }
        ADD_FAILURE() << "no such headline in the gateway's first page";
        return {};
    }

    QList<headlines::HeadlineRecord> _headlines;
};

TEST_F(HeadlineRowCellTest, FieldsShareTheRowWidthInThirds)
{
    struct Case {
        qreal rowWidth;
        qreal fieldWidth;
    };
    // Three fields share the width less 10 on each side: 320 gives (320 − 20) / 3 = 100, 375 gives
    // 355 / 3 ≈ 118.33.
    for (const Case &c : {Case{320, 100}, Case{375, 355.0 / 3}}) {
        headlines::HeadlineRowCell cell;
        cell.setFrame(0, 0, c.rowWidth, 120);
        cell.show();
        // The underline reaching the full row width shows layout has run, so the frames below are
        // final.
        ASSERT_TRUE(QTest::qWaitFor([&] { return cell.underLineView()->frame().width() == c.rowWidth; }, kWaitMs));
        const QRectF influence = cell.influenceButton()->frame();
        const QRectF stock = cell.stockButton()->frame();
        const QRectF theme = cell.themeButton()->frame();
        EXPECT_NEAR(influence.width(), c.fieldWidth, 0.01) << c.rowWidth;
        EXPECT_DOUBLE_EQ(influence.left(), 10);
        // The field row sits at 10 + 16 + 10 + 12 + 20 = 68 from the top.
        EXPECT_DOUBLE_EQ(influence.top(), 10 + 16 + 10 + 12 + 20);
        EXPECT_NEAR(stock.left(), influence.right(), 0.01);
        EXPECT_NEAR(theme.left(), stock.right(), 0.01);
        EXPECT_NEAR(theme.right(), c.rowWidth - 10, 0.01);
        EXPECT_DOUBLE_EQ(stock.height(), 32);
        // The underline is the last 10 of a 120-high row, so it starts at 110.
        EXPECT_EQ(cell.underLineView()->frame(), QRectF(0, 110, c.rowWidth, 10));
    }
}

TEST_F(HeadlineRowCellTest, ShowsFirstStockAndThemeAndNoneAgainAfterReuse)
{
    const auto both = first([](const auto &h) { return h.stocks.size() >= 1 && !h.themes.isEmpty(); });
    const auto neither = first([](const auto &h) { return h.stocks.isEmpty() && h.themes.isEmpty(); });
    headlines::HeadlineRowCell cell;
    // Before any configuration both fields show 无.
    EXPECT_EQ(cell.companyNameLabel()->text(), QStringLiteral("无"));
    EXPECT_EQ(cell.sectorLabel()->text(), QStringLiteral("无"));

    cell.configureCell(both);
    EXPECT_EQ(cell.titleLabel()->text(), both.title);
    EXPECT_EQ(cell.companyNameLabel()->text(), both.stocks.first().name);
    EXPECT_EQ(cell.sectorLabel()->text(), both.themes.first().name);

    // After reuse a headline with no stocks and no themes must show 无 again, not the names left
    // from the previous headline.
    cell.prepareForReuse();
    cell.configureCell(neither);
    EXPECT_EQ(cell.companyNameLabel()->text(), QStringLiteral("无"));
    EXPECT_EQ(cell.sectorLabel()->text(), QStringLiteral("无"));
}

TEST_F(HeadlineRowCellTest, TimeIsShownCharacterForCharacter)
{
    headlines::HeadlineRowCell cell;
    const auto sent = _headlines.first();
    cell.configureCell(sent);
    EXPECT_EQ(cell.timeLabel()->text(), sent.publishTime);
    ASSERT_FALSE(sent.publishTime.isEmpty());

    headlines::HeadlineRecord odd = sent;
    // Leading and trailing spaces and a mixed format are kept: the label neither trims nor parses
    // the time.
    odd.publishTime = QStringLiteral(" 2016-05-20T09:30:00.000Z 昨天 ");
    cell.configureCell(odd);
    EXPECT_EQ(cell.timeLabel()->text(), odd.publishTime);
}

TEST_F(HeadlineRowCellTest, InfluenceComesFromTheSharedMapOrShowsDashes)
{
    // Whether the gateway holds an effect for an id decides which headline is valued and which is
    // not.
    const auto valued = first([this](const auto &h) { return !gateway().headlines().effectOf(h._id).isEmpty(); });
    const auto unvalued = first([this](const auto &h) { return gateway().headlines().effectOf(h._id).isEmpty(); });
    const double effect = gateway().headlines().effectOf(valued._id).value(QStringLiteral("effect")).toDouble();

    headlines::HeadlineRowCell cell;
    cell.configureCell(valued);
    // The effect is shown as a percentage with two decimals and a percent sign.
    EXPECT_EQ(cell.percentCountLabel()->text(), QString::asprintf("%0.2f%%", effect * 100));
    EXPECT_TRUE(cell.percentCountLabel()->text().endsWith(QLatin1Char('%')));

    // The cards write their ticked values into the map; the next configuration shows them.
    model().powerMap()[valued._id].effect = 0.12345;
    cell.configureCell(valued);
    EXPECT_EQ(cell.percentCountLabel()->text(), QStringLiteral("12.35%"));

    cell.prepareForReuse();
    cell.configureCell(unvalued);
    EXPECT_EQ(cell.percentCountLabel()->text(), QStringLiteral("--"));
    // Count stays 0, so showing "--" for an unvalued headline did not insert an entry into the
    // map.
    EXPECT_EQ(model().powerMap().count(unvalued._id), 0) << "the row only reads the map";
}

TEST_F(HeadlineRowCellTest, EarlierSubscriptionGetsNothingAfterReuse)
{
    int earlier = 0;
    int later = 0;
    // Declared after the counters so the cell, and the subscriptions in its bag that capture them
    // by reference, are destroyed first.
    headlines::HeadlineRowCell cell; // after the counts: its bag ends before them
    cell.resize(375, 120);
    cell.show();
    cell.configureCell(_headlines.at(0));
    cell.reuseDisposables() += cell.relativeStock().subscribe([&](ui::Button *) { ++earlier; });
    qmtest::tap(cell.stockButton());
    EXPECT_EQ(earlier, 1);

    // Disposing the bag ends the earlier subscription, so the next tap reaches only the later one.
    cell.reuseDisposables().dispose(); // what a table does when it hands the cell out again
    cell.configureCell(_headlines.at(1));
    cell.reuseDisposables() += cell.relativeStock().subscribe([&](ui::Button *) { ++later; });
    qmtest::tap(cell.stockButton());
    EXPECT_EQ(earlier, 1);
    EXPECT_EQ(later, 1);
}

// A list of rows as the search and watch-list pages show them.
class RowSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit RowSource(QList<headlines::HeadlineRecord> rows) : _rows(std::move(rows)) {}
    int numberOfRowsInSection(ui::TableView *, int) override { return int(_rows.size()); }
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &path) override
    {
        // Reuses a dequeued cell with the identifier "cell" or creates one, and configures it on
        // every call, as a reused cell still carries old content.
        auto *cell = qobject_cast<headlines::HeadlineRowCell *>(table->dequeueReusableCell(QStringLiteral("cell")));
        if (!cell)
            cell = new headlines::HeadlineRowCell(QStringLiteral("cell"));
        cell->setBackgroundColor(QColor(32, 39, 65));
        cell->configureCell(_rows.at(path.row));
        return cell;
    }
    qreal heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &) override { return 120; }

private:
    QList<headlines::HeadlineRecord> _rows;
};

TEST_F(HeadlineRowCellTest, ScreenshotOfATableOfRows)
{
    ui::Window window;
    auto *root = new ui::ViewController();
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    // The first six headlines fill the table; the delegate gives each row 120.
    RowSource source(_headlines.mid(0, 6));
    auto *table = new ui::TableView(ui::TableView::Style::Plain, root->view());
    table->setFrame(root->view()->bounds());
    table->setBackgroundColor(QColor(32, 39, 65));
    table->setDataSource(&source);
    table->setDelegate(&source);
    table->reloadData();
    window.layoutIfNeeded();
    auto *cell = qobject_cast<headlines::HeadlineRowCell *>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_DOUBLE_EQ(cell->frame().height(), 120);
    EXPECT_EQ(cell->titleLabel()->text(), _headlines.first().title);
    qmtest::saveScreenshot(&window, QStringLiteral("headline_rows"));
    // source is a local destroyed before window, so the table is detached from it before the test
    // ends.
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
}

} // namespace
