// The margin-trading popup: date rows, the line, headlines, and the card's pages.
#include "Classes/QuoteCharts/MarginChartView.h"
#include "Classes/QuoteCharts/MarginPopupView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/ScrollView.h"
#include "tests/Classes/QuoteCharts/ChartTestSupport.h"
#include "tests/support/FrameCuts.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/ViewTestAccess.h"
#include "tools/gateway/MarketData.h"
#include "tests/support/Taps.h"

#include <QDate>

#include <cmath>

namespace {

using namespace qmtest;

// Every MarginChartView in the single-page tests uses this 355 by 265 frame.
const QRectF kPage(0, 0, 355, 265);

// The date is 2025-01-01 plus index, with a " 00:00:00" suffix. rzje is the financing balance and
// rqye the lending balance, which defaults to 1000 when only financing matters.
quotecharts::MarginDayRecord day(int index, double rzje, double rqye = 1000)
{
    quotecharts::MarginDayRecord row;
    row.date = QDate(2025, 1, 1).addDays(index).toString("yyyy-MM-dd") + " 00:00:00";
    row.rzje = rzje;
    row.rqye = rqye;
    return row;
}

// rzje cycles through seven steps, 1e9 to 1.06e9, so the plotted line is never flat.
QList<quotecharts::MarginDayRecord> days(int count)
{
    QList<quotecharts::MarginDayRecord> rows;
    for (int i = 0; i < count; ++i)
        rows.append(day(i, 1e9 + 1e7 * (i % 7)));
    return rows;
}

// Gives the "MM-dd" text the date labels should show for a row index.
QString mmdd(int index)
{
    return QDate(2025, 1, 1).addDays(index).toString("MM-dd");
}

// Sets the rows and waits for the page to redraw.
void load(quotecharts::MarginChartView &page, const std::optional<QList<quotecharts::MarginDayRecord>> &rows)
{
    // A row list or nullopt; nullopt clears the drawing.
    page.setRows(rows);
    // The line has one point fewer than the rows, capped at 50 and never below zero: 51 rows give
    // 50 points, 21 rows give 20, and 0 or 1 row give none.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.drawing().line.points.size() == std::max<qsizetype>(0, std::min<qsizetype>(50, page.rows().size() - 1)); }, kChartWaitMs));
    // Lets the label updates that follow the redraw land before the test reads them.
    QCoreApplication::processEvents();
}

// The first row is never plotted, so the first date label and the first point both belong to row
// 1.
TEST(MarginChartView, DateLabelsAndLineFollowTheRowCount)
{
    struct Case {
        const char *name;
        int rows;
        QList<int> dateRows;
        int points;
        int lastPointStep;
    };
    // With 51 rows the five date labels fall on rows 1, 13, 25, 37 and 50. With 21 rows they fall
    // on rows 1, 6, 11, 16 and 20.
    const Case cases[] = {
        {"51 rows", 51, {1, 13, 25, 37, 50}, 50, 49},
        {"21 rows", 21, {1, 6, 11, 16, 20}, 20, 19},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        quotecharts::MarginChartView page(kPage, nullptr);
        load(page, days(c.rows));
        QStringList want;
        QStringList got;
        for (int i = 0; i < 5; ++i) {
            want.append(mmdd(c.dateRows[i]));
            got.append(page.labelWithTag(quotecharts::MarginChartView::kDateLabelTag + i)->text());
        }
        EXPECT_EQ(got, want);
        const quotecharts::MarginDrawing &d = page.drawing();
        ASSERT_EQ(d.line.points.size(), c.points);
        const QRectF r = page.clientRect;
        // The first point sits on the left edge of the client rect.
        EXPECT_EQ(d.line.points.first().x(), r.x());
        // The x step is always width/49, whatever the row count. So 20 points end 19 steps in and
        // stop short of the right edge, while 50 points reach it.
        EXPECT_DOUBLE_EQ(d.line.points.last().x(), r.x() + c.lastPointStep * (r.width() / 49));
        // The fill starts at the bottom-left corner, closing the area under the line.
        EXPECT_EQ(d.fill.first(), QPointF(r.x(), r.bottom()));
        EXPECT_EQ(d.line.color, quotecharts::style::kOrange);
    }
}

// The headline reads the newest row's date, the balance and its change against the row before.
TEST(MarginChartView, HeadlineGivesTheNewestBalanceAndItsChange)
{
    struct Case {
        const char *name;
        int type;
        double before;
        double last;
        QString value;
        QString change;
        QColor color;
    };
    // 1.01e9 against 1e9 gives "+1.00%". 8000 against 9000 gives "-11.11%". Balances in the 亿
    // range show two decimals in 亿, small ones show plain with two decimals. An unchanged balance,
    // or a previous balance of 0, shows "--" in dark text.
    const Case cases[] = {
        {"a rise", 0, 1e9, 1.01e9, "10.10亿", "+1.00%", quotecharts::style::kRise},
        {"a fall", 0, 1e9, 0.99e9, "9.90亿", "-1.00%", quotecharts::style::kFall},
        {"unchanged", 0, 1e9, 1e9, "10.00亿", "--", quotecharts::style::kDarkText},
        {"a small balance", 0, 9000, 8000, "8000.00", "-11.11%", quotecharts::style::kFall},
        {"lending from nothing", 1, 0, 5000, "5000.00", "--", quotecharts::style::kDarkText},
        {"financing from nothing", 0, 0, 5000, "5000.00", "--", quotecharts::style::kDarkText},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        quotecharts::MarginChartView page(kPage, nullptr);
        // Type 0 reads rzje and says 融资; type 1 reads rqye and says 融券.
        page.type = c.type;
        // Row 0 is a filler. For type 1, rzje stays at 1 and the compared values go into rqye. Row
        // 2 is the newest, so the headline date is 01月03日.
        QList<quotecharts::MarginDayRecord> rows{day(0, 1), c.type == 0 ? day(1, c.before) : day(1, 1, c.before),
                                 c.type == 0 ? day(2, c.last) : day(2, 1, c.last)};
        load(page, rows);
        const QString word = c.type == 0 ? "融资" : "融券";
        const QString headline = "01月03日 " + word + "余额 " + c.value + " 增长：" + c.change;
        EXPECT_EQ(page.titleLabel()->text(), headline);
        // The change range comes first, in the rise, fall or dark colour. Then comes the balance
        // word, in orange and in the bold 17 font.
        const QList<ui::TextRange> ranges = page.titleLabel()->textRanges();
        ASSERT_EQ(ranges.size(), 2);
        EXPECT_EQ(ranges[0].start, headline.indexOf(c.change));
        EXPECT_EQ(ranges[0].color, c.color);
        EXPECT_EQ(ranges[1].start, headline.indexOf(word));
        EXPECT_EQ(ranges[1].color, quotecharts::style::kOrange);
        EXPECT_EQ(ranges[1].font->pixelSize(), core::baseui::adaptiveBoldFont(17).pixelSize());
    }
}

// load cannot be used here: with one row it expects zero points, which is already true before the
// redraw. The test waits for the headline instead.
TEST(MarginChartView, OneRowOrOneValueGivesNoNumberlessDrawing)
{
    quotecharts::MarginChartView one(kPage, nullptr);
    one.setRows(QList<quotecharts::MarginDayRecord>{day(0, 5)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !one.drawing().headline.isEmpty(); }, kChartWaitMs));
    EXPECT_TRUE(one.drawing().line.points.isEmpty());
    // With a single row there is nothing to compare, so the change is "--" and the scale label is
    // "--".
    EXPECT_TRUE(one.titleLabel()->text().endsWith("增长：--"));
    EXPECT_EQ(one.labelWithTag(quotecharts::MarginChartView::kScaleLabelTag)->text(), "--");

    quotecharts::MarginChartView flat(kPage, nullptr);
    load(flat, QList<quotecharts::MarginDayRecord>{day(0, 7), day(1, 7), day(2, 7)});
    for (const QPointF &p : flat.drawing().line.points)
        EXPECT_EQ(p.y(), std::trunc(flat.clientRect.center().y())) << "max = min: the middle line";
    EXPECT_EQ(flat.labelWithTag(quotecharts::MarginChartView::kScaleLabelTag + 1)->text(), "7.00");

    // Clearing the rows empties the line but leaves the scale labels as they were.
    flat.setRows(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return flat.drawing().line.points.isEmpty(); }, kChartWaitMs));
    EXPECT_EQ(flat.labelWithTag(quotecharts::MarginChartView::kScaleLabelTag + 1)->text(), "7.00") << "labels keep their texts";
}

// The outline pen changes only between no rows and some rows; the grid line and border keep the
// border colour.
TEST(MarginChartView, TheGridOutlineTakesThePenInHandAndTheBorderStaysGrey)
{
    struct Case {
        const char *name;
        int rows;
        QColor outline;
    };
    const Case cases[] = {
        {"no rows: the starting pen", 0, quotecharts::style::kStartStroke},
        {"one row: the line's pen, though nothing is plotted", 1, quotecharts::style::kOrange},
        {"21 rows: the line's pen", 21, quotecharts::style::kOrange},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        quotecharts::MarginChartView page(kPage, nullptr);
        page.setRows(days(c.rows));
        // Waits on the headline, which stays empty only in the zero-row case, because the point
        // count does not settle the one-row case.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.drawing().headline.isEmpty() == (c.rows == 0); }, kChartWaitMs));
        const quotecharts::MarginDrawing &d = page.drawing();
        EXPECT_EQ(d.axis.outline.color, c.outline);
        EXPECT_EQ(d.axis.outline.width, 1);
        ASSERT_EQ(d.axis.lines.size(), 1);
        EXPECT_EQ(d.axis.lines[0].color, quotecharts::style::kBorder);
        EXPECT_EQ(d.border.color, quotecharts::style::kBorder);
        EXPECT_EQ(d.border.width, quotecharts::style::kBorderWidth);
    }
}

// The widest headlines a page shows (a balance of four figures in 亿 with a change of two
// figures and two decimals), on a rising and a falling day: whole, at a smaller size of the headline's fonts,
// the change in its colour and nothing past the page's frame.
TEST(MarginChartView, AHeadlineAsWideAsThePageShrinksAndKeepsItsChange)
{
    // 99.99e8 against 90.21e8 is +10.84%, and against 112.15e8 it is -10.84%; both give the
    // longest change text.
    struct Case {
        const char *name;
        double before;
        double last;
        QString change;
    };
    const Case cases[] = {
        {"rising", 90.21e8, 99.99e8, "+10.84%"},
        {"falling", 112.15e8, 99.99e8, "-10.84%"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::View host;
        host.setFrame(0, 0, 375, 300);
        host.setBackgroundColor(Qt::white);
        // The host takes ownership of the page through its parent pointer.
        auto *page = new quotecharts::MarginChartView(QRectF(10, 10, 355, 265), &host);
        load(*page, QList<quotecharts::MarginDayRecord>{day(0, 1), day(1, c.before), day(2, c.last)});
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        ui::Label *headline = page->titleLabel();
        ASSERT_TRUE(headline->text().endsWith("99.99亿 增长：" + c.change)) << headline->text().toStdString();
        // The headline must show as one whole line, with no wrap and no elision.
        EXPECT_EQ(ui::ViewTestAccess::displayedLines(*headline), QStringList{headline->text()});
        // To fit, the headline font must drop to bold 16 or smaller, below the normal 17.
        EXPECT_LE(ui::ViewTestAccess::displayedFont(*headline).pixelSize(), core::baseui::adaptiveBoldFont(16).pixelSize());
        // Lists any frame that the host's visible area cuts off; none may be cut.
        const QStringList cut = qmtest::framesCutWhatThePhoneShows(&host);
        EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
        saveScreenshot(&host, QStringLiteral("margin-headline-%1").arg(QString::fromLatin1(c.name)));
    }
}

// ChartTest supplies the gateway whose market data feeds the card.
class MarginChartTest : public ChartTest {};

TEST_F(MarginChartTest, CardShowsBothPagesOfTheStockAndResetsToPageOne)
{
    // Instant animations let page offsets settle without waiting.
    ui::Animation::setInstant(true);
    // The card's two pages only fill for a stock that supports margin trading.
    const gateway::Security &s = *gateway().market().find("SH600000");
    ASSERT_TRUE(s.marginTrading);
    ui::View host;
    host.setFrame(0, 0, 375, 667);
    host.setBackgroundColor(QColor(0, 0, 0, 128));
    auto *card = new quotecharts::MarginPopupView(QRectF(10, (667 - 375) / 2.0, 355, 365), &host);
    // resetView comes before the name and code are set, and refreshView after, which starts the
    // requests for both pages.
    card->resetView();
    card->sName = s.name;
    card->sCode = s.code;
    card->refreshView();
    EXPECT_EQ(card->titleLabel()->text(), s.name + " SH600000");
    // Both pages, financing and lending, must draw their full 50 points.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return card->page(0)->drawing().line.points.size() == 50 && card->page(1)->drawing().line.points.size() == 50;
    }, kChartWaitMs));
    EXPECT_TRUE(card->page(0)->titleLabel()->text().contains("融资余额"));
    EXPECT_TRUE(card->page(1)->titleLabel()->text().contains("融券余额"));
    host.show();
    saveScreenshot(&host, "margin-financing");

    // Swipe to the second page.
    ui::ScrollView *pages = card->contentScrollView();
    // Drags left from x 300 to x 40 in 40-pixel steps, far enough to turn one page.
    const QPoint start(300, 100);
    qmtest::Finger(pages).press(start);
    for (int x = 280; x >= 40; x -= 40)
        qmtest::Finger(pages).move(QPoint(x, 100));
    qmtest::Finger(pages).release(QPoint(40, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->pageControl()->currentPage() == 1; }, kChartWaitMs));
    // One page is the card's 355-pixel width, so page 1 starts at offset 355.
    EXPECT_EQ(pages->contentOffset().x(), 355);
    saveScreenshot(&host, "margin-lending");

    // resetView returns to page 0 and sets the title back to "--".
    card->resetView();
    EXPECT_EQ(pages->contentOffset().x(), 0);
    EXPECT_EQ(card->pageControl()->currentPage(), 0);
    EXPECT_EQ(card->titleLabel()->text(), "--");

    // Another stock: its pages are emptied before its answer comes.
    card->sCode = "SZ000003";
    card->refreshView();
    EXPECT_TRUE(card->page(0)->rows().isEmpty());
    EXPECT_EQ(card->page(0)->titleLabel()->text(), "--");

    // The close button hides the card; it does not delete it.
    qmtest::tap(card->closeButton());
    EXPECT_TRUE(card->isHidden());
}

// The card's two pages by the wheel: a vertical one turns none; a sideways notch turns one
// and its dot follows, as after a swipe.
TEST_F(MarginChartTest, TheCardsPagesTurnByASidewaysWheelOnly)
{
    ui::Animation::setInstant(true);
    ui::View host;
    host.setFrame(0, 0, 375, 667);
    auto *card = new quotecharts::MarginPopupView(QRectF(10, (667 - 375) / 2.0, 355, 365), &host);
    card->resetView();
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ui::ScrollView *pages = card->contentScrollView();
    const QPointF middle = pages->bounds().center();
    // Three notches of vertical wheel in either direction must leave the card on page 0.
    for (const int notches : {-3, 3}) {
        qmtest::wheelAt(pages, middle, notches);
        EXPECT_EQ(pages->contentOffset().x(), 0) << notches;
        EXPECT_EQ(card->pageControl()->currentPage(), 0);
    }
    // A negative sideways notch moves forward one page; a positive one moves back.
    qmtest::sidewaysWheelAt(pages, middle, -1);
    EXPECT_EQ(pages->contentOffset().x(), 355);
    EXPECT_EQ(card->pageControl()->currentPage(), 1);
    qmtest::sidewaysWheelAt(pages, middle, 1);
    EXPECT_EQ(pages->contentOffset().x(), 0);
    EXPECT_EQ(card->pageControl()->currentPage(), 0);
}

} // namespace
