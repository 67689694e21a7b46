// The "财务" page's cell: which periods fill which column, the choices, colours and
// a reused cell.
#include "Classes/StockDetail/F10FinancialsCell.h"
#include "Classes/StockDetail/F10Text.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "tests/support/Taps.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Tag = stockdetail::F10FinancialsCell;

// Period i is dated in year 2010+i, so periodDate(7) is "2017-03-31 00:00:00".
QString periodDate(int i)
{
    return QStringLiteral("20%1-03-31 00:00:00").arg(10 + i);
}

// n periods; period i has figures equal to i (so "7.00" tells period 7).
QList<stockdetail::F10KeyFinancialsListRecord> indicators(int n)
{
    stockdetail::F10KeyFinancialsListRecord block;
    for (int i = 0; i < n; ++i) {
        stockdetail::F10KeyFinancialsRecord p;
        p.date = periodDate(i);
        // Every figure of period i is the number i, so any outlet's text names the period it came
        // from.
        p.jbmgsy = p.mgjzc = p.mgwfplr = p.mggjj = p.mgjyxjll = p.jqjzcsyl = QString::number(i);
        block.Data.append(p);
    }
    // All periods sit in one list record's Data, oldest first.
    return {block};
}

// The unit defaults to "万元", which is why the balance figures below show with a "万" suffix.
QList<stockdetail::F10BalanceSheetListRecord> balance(const QStringList &assets, const QString &unit = "万元")
{
    stockdetail::F10BalanceSheetListRecord block;
    for (qsizetype i = 0; i < assets.size(); ++i) {
        stockdetail::F10BalanceSheetRecord p;
        p.date = periodDate(int(i));
        p.zzc = assets[i];
        p.dw = unit;
        block.Data.append(p);
    }
    return {block};
}

QList<stockdetail::F10IncomeStatementListRecord> income(const QStringList &revenues, const QString &unit)
{
    stockdetail::F10IncomeStatementListRecord block;
    for (qsizetype i = 0; i < revenues.size(); ++i) {
        stockdetail::F10IncomeStatementRecord p;
        p.date = periodDate(int(i));
        p.yysr = revenues[i];
        p.dw = unit;
        block.Data.append(p);
    }
    return {block};
}

// What a column shows: the period's figure, or "--".
QString shown(int period)
{
    // For example, shown(7) is "7.00" and shown(-1) is "--".
    return period < 0 ? QStringLiteral("--") : QString::number(period) + ".00";
}

QString shownDate(int period)
{
    // The expected date drops the time part, so period 1 shows "2011-03-31".
    return period < 0 ? QStringLiteral("--") : QStringLiteral("20%1-03-31").arg(10 + period);
}

TEST(F10FinancialCell, ColumnsForOneToEightPeriodsWithEitherChoice)
{
    struct Case {
        int n;
        qint64 tag;
        int column1;  // period shown, -1 for "--"
        int column2;
    };
    // With tag 10 (latest), column 1 shows period n-1 and column 2 shows n-2. With tag 11
    // (earlier), both step back two, e.g. n=8 gives 5 and 4. With only one or two periods, tag 11
    // behaves like tag 10. With one period, that period goes to column 2 and column 1 shows "--".
    const Case cases[] = {
        {1, 10, -1, 0}, {1, 11, -1, 0}, {2, 10, 1, 0}, {2, 11, 1, 0},  {3, 10, 2, 1}, {3, 11, 0, -1},
        {4, 10, 3, 2},  {4, 11, 1, 0},  {5, 10, 4, 3}, {5, 11, 2, 1},  {6, 10, 5, 4}, {6, 11, 3, 2},
        {7, 10, 6, 5},  {7, 11, 4, 3},  {8, 10, 7, 6}, {8, 11, 5, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("n %1 tag %2").arg(c.n).arg(c.tag).toStdString());
        stockdetail::F10FinancialsCell cell;
        cell.setFrame(0, 0, 375, stockdetail::F10FinancialsCell::kHeight);
        cell.show();
        const QList<ui::Button *> choices = cell.choiceButtons(0);
        const auto choice = std::find_if(choices.begin(), choices.end(), [&](ui::Button *b) { return b->tag() == c.tag; });
        ASSERT_NE(choice, choices.end());
        // The choice is tapped before configureCell, so the stored choice decides the columns when
        // the data arrive.
        qmtest::tap(*choice);
        cell.configureCell(indicators(c.n));
        EXPECT_EQ(cell.jbmgsy->text(), shown(c.column1));
        EXPECT_EQ(cell.jqjzcsyl->text(), shown(c.column1));
        EXPECT_EQ(cell.jbmgsy2->text(), shown(c.column2));
        EXPECT_EQ(cell.mgjyxjl2->text(), shown(c.column2));
        EXPECT_EQ(cell.starDate->text(), shownDate(c.column1));
        EXPECT_EQ(cell.endDate->text(), shownDate(c.column2));
    }
}

TEST(F10FinancialCell, TheChoiceButtonsSwitchOneSectionBackAndForth)
{
    stockdetail::F10FinancialsCell cell;
    cell.configureCell(indicators(8));
    cell.configureZCFZBCell(balance({"1", "2", "3", "4", "5", "6", "7", "8"}));
    // As a table shows it: a row of its height across the screen.
    cell.setFrame(0, 0, 375, stockdetail::F10FinancialsCell::kHeight);
    cell.show();
    const QList<ui::Button *> choices = cell.choiceButtons(0);
    ASSERT_EQ(choices.size(), 2);
    // The first button is the latest choice and the second the earlier one. zyzbIndex() then
    // reports the tapped tag's value, 11.
    EXPECT_EQ(choices[0]->tag(), Tag::kLatestTag);
    EXPECT_EQ(choices[1]->tag(), Tag::kEarlierTag);

    qmtest::tap(choices[1]);
    EXPECT_EQ(cell.zyzbIndex(), 11);
    // With eight periods the earlier choice shows periods 5 and 4. Tapping the first button
    // restores 7 and 6.
    EXPECT_EQ(cell.jbmgsy->text(), "5.00");
    EXPECT_EQ(cell.jbmgsy2->text(), "4.00");
    // The other sections keep their own choice.
    EXPECT_EQ(cell.zcfzbIndex(), 0);
    // The balance section still shows its latest period, 8 in 万元, as "8.00万".
    EXPECT_EQ(cell.zzc2->text(), "8.00万");

    qmtest::tap(choices[0]);
    EXPECT_EQ(cell.jbmgsy->text(), "7.00");
    EXPECT_EQ(cell.jbmgsy2->text(), "6.00");
}

TEST(F10FinancialCell, AReusedCellShowsNoFiguresOfTheStockBefore)
{
    stockdetail::F10FinancialsCell cell;
    cell.configureCell(indicators(8));
    cell.configureLRBCell(income({"1", "2"}, "万元"));
    ASSERT_EQ(cell.jbmgsy->text(), "7.00");

    // The next stock has one period only, then none at all.
    cell.configureCell(indicators(1));
    // One period leaves column 1 as "--" and puts period 0 in column 2. No figure of the previous
    // eight-period stock remains.
    EXPECT_EQ(cell.jbmgsy->text(), "--");
    EXPECT_EQ(cell.starDate->text(), "--");
    EXPECT_EQ(cell.jbmgsy2->text(), "0.00");
    // Both a null list and an empty list reset every outlet and date of their section to "--".
    cell.configureCell(std::nullopt);
    cell.configureLRBCell(QList<stockdetail::F10IncomeStatementListRecord>{});
    for (ui::Label *label : {cell.jbmgsy, cell.jbmgsy2, cell.endDate, cell.yysr, cell.yysr2, cell.lrbEndDate})
        EXPECT_EQ(label->text(), "--");
}

TEST(F10FinancialCell, EachColumnIsColouredByItsOwnFigure)
{
    stockdetail::F10FinancialsCell cell;
    // Column 1 (the later period) is the balance sheet's "2" outlet.
    cell.configureZCFZBCell(balance({"500", "-20"}));
    // A negative figure turns its label kFallGreen and a positive one kWhite. Each label is judged
    // by its own value, so "-20" and "500" differ.
    EXPECT_EQ(cell.zzc2->text(), "-20.00万");
    EXPECT_EQ(cell.zzc2->textColor(), stockdetail::f10::kFallGreen);
    EXPECT_EQ(cell.zzc->text(), "500.00万");
    EXPECT_EQ(cell.zzc->textColor(), stockdetail::f10::kWhite);
    // A missing field shows "--" and keeps its colour.
    EXPECT_EQ(cell.zfz2->text(), "--");
    // The balance end date is the later period, period 1, dated 2011-03-31.
    EXPECT_EQ(cell.zcfzbEndDate->text(), "2011-03-31");
}

TEST(F10FinancialCell, AmountsFollowTheirPeriodsUnit)
{
    stockdetail::F10FinancialsCell cell;
    cell.configureLRBCell(income({"10000", "-1000"}, "元"));
    // In the income section, yysr2 holds period 0 and yysr holds the later period, the reverse of
    // the balance sheet. Unit 元: 10000 gives "1.00万" and -1000 gives "-0.10万".
    EXPECT_EQ(cell.yysr2->text(), "1.00万");
    EXPECT_EQ(cell.yysr->text(), "-0.10万");
    EXPECT_EQ(cell.yysr->textColor(), stockdetail::f10::kFallGreen);
    cell.configureLRBCell(income({"12.5", "123456"}, "万元"));
    EXPECT_EQ(cell.yysr2->text(), "12.50万");
    // Unit 万元: 12.5 stays "12.50万", and 123456万 passes 1亿, giving 12.3456 rounded to "12.35亿".
    EXPECT_EQ(cell.yysr->text(), "12.35亿");
    EXPECT_EQ(cell.yysr->textColor(), stockdetail::f10::kWhite);
}

} // namespace
