// The "简况" page's cell: facts, main-business rows, dividend lines and managers.
#include "Classes/StockDetail/F10ProfileCell.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

#include <gtest/gtest.h>

namespace {

// Builds one dividend plan with fixed record and ex dates. Each named amount goes to its field,
// and any key other than Mgsg, Mgzz or Mgp lands in Mgfh.
stockdetail::F10DividendRecord plan(const QString &period, const QList<std::pair<QString, QString>> &amounts = {})
{
    stockdetail::F10DividendRecord p;
    p.Date = period;
    p.Gqdjr = "2016-05-05 00:00:00";
    p.Cqcxr = "2016-05-05 00:00:00";
    for (const auto &[key, value] : amounts) {
        if (key == "Mgsg")
            p.Mgsg = value;
        else if (key == "Mgzz")
            p.Mgzz = value;
        else if (key == "Mgp")
            p.Mgp = value;
        else
            p.Mgfh = value;
    }
    return p;
}

QList<stockdetail::F10DividendListRecord> plans(const QList<stockdetail::F10DividendRecord> &list)
{
    stockdetail::F10DividendListRecord block;
    block.Data = list;
    return {block};
}

// Returns the first label whose text matches exactly, or null when none does.
ui::Label *labelWithText(const QList<ui::Label *> &labels, const QString &text)
{
    for (ui::Label *label : labels) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

TEST(F10ProfileCell, APlanShowsOneLinePerAmountWithItsDatesOnTheFirst)
{
    stockdetail::F10ProfileCell cell;
    cell.configurefhkgCell(plans({plan("2015-12-31 00:00:00", {{"Mgfh", "1.5"}, {"Mgsg", "3"}})}));
    const QList<ui::Label *> labels = cell.dividendNameLabels();
    // Mgsg 3 reads "10送3" and Mgfh 1.5 reads "10派1.5". A year-end period reads as "2015末", and the
    // record date loses its time part.
    ui::Label *bonus = labelWithText(labels, "10送3");
    ui::Label *cash = labelWithText(labels, "10派1.5");
    ui::Label *period = labelWithText(labels, "2015末");
    ui::Label *record = labelWithText(labels, "2016-05-05");
    ui::Label *exDate = labelWithText(labels, "2016-05-5");
    ASSERT_TRUE(bonus && cash && period && record && exDate);
    const qreal w = ui::Screen::width();
    // The first amount line starts at y 60, 14 high, in the second quarter of the width. Each
    // further line sits 19 lower, so the second is at 79.
    EXPECT_EQ(bonus->frame(), QRectF(w / 4, 60, w / 4, 14));
    EXPECT_EQ(cash->frame().y(), 79);
    for (ui::Label *sameLine : {period, record, exDate})
        EXPECT_EQ(sameLine->frame().y(), 60);
    EXPECT_EQ(record->frame().x(), w / 2);
    EXPECT_EQ(exDate->frame().x(), w * 3 / 4);
    // The section height is 60 plus 19 per amount line: two lines give 98.
    EXPECT_EQ(cell.fhkg(), 60 + 19 * 2);
}

TEST(F10ProfileCell, OnlyTheLastFourPlansAndAPlanWithoutAmountsShowsDashes)
{
    stockdetail::F10ProfileCell cell;
    // Only the last four of the six plans are shown. 2014-12-31 has no amounts and takes one "--"
    // line at 60. 2015-03-31 takes two lines at 79 and 98, with its period "2015-03" on the first.
    // The last two plans take one line each, so five lines give 155.
    cell.configurefhkgCell(plans({plan("2013-12-31 00:00:00", {{"Mgfh", "9"}}),
                                  plan("2014-06-30 00:00:00", {{"Mgfh", "8"}}),
                                  plan("2014-12-31 00:00:00"),
                                  plan("2015-03-31 00:00:00", {{"Mgzz", "5"}, {"Mgp", "2"}}),
                                  plan("2015-06-30 00:00:00", {{"Mgfh", "1"}}),
                                  plan("2015-12-31 00:00:00", {{"Mgfh", "2"}})}));
    const QList<ui::Label *> labels = cell.dividendNameLabels();
    EXPECT_FALSE(labelWithText(labels, "10派9"));
    EXPECT_FALSE(labelWithText(labels, "10派8"));
    ASSERT_TRUE(labelWithText(labels, "--"));
    EXPECT_EQ(labelWithText(labels, "--")->frame().y(), 60);
    EXPECT_EQ(labelWithText(labels, "10转5")->frame().y(), 79);
    EXPECT_EQ(labelWithText(labels, "10配2")->frame().y(), 98);
    EXPECT_EQ(labelWithText(labels, "2015-03")->frame().y(), 79);
    EXPECT_EQ(cell.fhkg(), 60 + 19 * 5);

    // Configuring again makes the rows anew instead of adding to them.
    cell.configurefhkgCell(plans({plan("2015-12-31 00:00:00", {{"Mgfh", "2"}})}));
    // One plan with one amount makes four labels: the amount, the period and the two dates.
    EXPECT_EQ(cell.dividendNameLabels().size(), 4);
    cell.configurefhkgCell(std::nullopt);
    EXPECT_TRUE(cell.dividendNameLabels().isEmpty());
    // With no plans, the section falls back to its base height of 60.
    EXPECT_EQ(cell.fhkg(), 60);
}

TEST(F10ProfileCell, AtMostFiveManagersWithTheirShareAndPayTexts)
{
    stockdetail::F10ManagerListRecord block;
    for (int i = 0; i < 7; ++i) {
        stockdetail::F10ManagerRecord m;
        m.xm = QStringLiteral("经理%1").arg(i);
        m.zw = "董事";
        // Shares are in 万: 23456 gives "2.35亿股", 1234.5 gives "1234.50万股", and "0" shows "--". Pay
        // 98.6 shows "98.60万".
        m.qmcgs = i == 0 ? "23456" : i == 1 ? "1234.5" : "0";
        m.xc = "98.6";
        block.data.append(m);
    }
    stockdetail::F10ProfileCell cell;
    cell.configuregsggCell(QList<stockdetail::F10ManagerListRecord>{block});
    const QList<ui::Label *> labels = cell.managerLabels();
    // Of seven managers only five are shown, with four labels each. The shares label is at 4k+2
    // and the pay label at 4k+3.
    ASSERT_EQ(labels.size(), 5 * 4);
    EXPECT_EQ(labels[2]->text(), "2.35亿股");
    EXPECT_EQ(labels[6]->text(), "1234.50万股");
    EXPECT_EQ(labels[10]->text(), "--");
    EXPECT_EQ(labels[3]->text(), "98.60万");
    EXPECT_EQ(labels[16]->text(), "经理4");
    // Manager 4's row is at 60 + 19*4 = 136, and five rows make the section 60 + 19*5 = 155.
    EXPECT_EQ(labels[16]->frame().y(), 60 + 19 * 4);
    EXPECT_EQ(cell.gsgg(), 155);
}

TEST(F10ProfileCell, MainBusinessRowsHangUnderTheScopeOfTheSamePass)
{
    stockdetail::F10BusinessLineRecord line;
    line.hy = "公司业务";
    line.zysr = "123400";
    line.zysrzb = "56.71";
    stockdetail::F10BusinessLineRecord free;
    free.hy = "其他";
    free.zysr = "0";
    stockdetail::F10BusinessMixRecord period;
    period.data = {line, free};
    stockdetail::F10BusinessMixListRecord block;
    // The first period is empty, so every row comes from the second, filled period.
    block.Data = {stockdetail::F10BusinessMixRecord(), period};
    stockdetail::F10CompanyProfileRecord profile;
    profile.gsmc = "某某股份有限公司";
    profile.ssrq = "1999-11-10 00:00:00";
    profile.gswz = "www.example.com.cn";
    profile.zyfw = QString("吸收公众存款；发放短期、中期和长期贷款；").repeated(8);

    stockdetail::F10ProfileCell cell;
    cell.configureBusinessMixCell(QList<stockdetail::F10BusinessMixListRecord>{block});
    // The height is taken before any business scope is set, so the later check isolates the effect
    // of the long zyfw text.
    const double withoutScope = cell.zyyw();
    cell.configureCell(QList<stockdetail::F10CompanyProfileRecord>{profile});
    const QList<ui::Label *> rows = cell.businessLineLabels();
    // Two business lines give two labels each: the name, then the income with its share.
    ASSERT_EQ(rows.size(), 4);
    // 123400万 reads "12.34亿" and 56.71 rounds to "56.7%". A zero income with no share reads
    // "--(0.0%)".
    EXPECT_EQ(rows[1]->text(), "12.34亿(56.7%)");
    EXPECT_EQ(rows[3]->text(), "--(0.0%)");
    // The long scope taken from the facts of this pass makes the section taller.
    EXPECT_GT(cell.zyyw(), withoutScope + 40);
    EXPECT_GT(rows[0]->frame().y(), cell.mainBusinessLabel->frame().bottom());
    // Consecutive business rows are 17 apart.
    EXPECT_EQ(rows[2]->frame().y(), rows[0]->frame().y() + 17);
    EXPECT_EQ(rows[1]->frame().x(), cell.incomeLabel->frame().x());
    EXPECT_EQ(cell.constituteView->frame().height(), cell.zyyw());
    // partView starts below the introduction's fixed height plus the business section's height.
    EXPECT_EQ(cell.partView->frame().y(), stockdetail::F10ProfileCell::kIntroductionHeight + cell.zyyw());

    // Facts are found by tag inside introductionView. Tag 1 is the company name and tag 6 the
    // listing date without its time.
    auto fact = [&](int tag) { return qobject_cast<ui::Label *>(cell.introductionView->viewWithTag(tag))->text(); };
    EXPECT_EQ(fact(1), "某某股份有限公司");
    EXPECT_EQ(fact(6), "1999-11-10");
    EXPECT_EQ(cell.webLabel->text(), "www.example.com.cn");
    // A null profile blanks the facts and the scope to empty text, not "--".
    cell.configureCell(std::nullopt);
    EXPECT_EQ(fact(1), "");
    EXPECT_EQ(cell.mainBusinessLabel->text(), "");
}

} // namespace
