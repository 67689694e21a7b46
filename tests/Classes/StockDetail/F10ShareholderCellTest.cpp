// The "股本股东" page's cell: capital, holder counts and the top ten.
#include "Classes/Core/BaseUI/StringHeight.h"
#include "Classes/StockDetail/F10ShareholderCell.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

// Date i is in month i+1 of 2015. Each date has holder count 1000+i, change -1.234 and average
// holding 5000.
QList<stockdetail::F10HolderCountListRecord> counts(int dates)
{
    stockdetail::F10HolderCountListRecord block;
    for (int i = 0; i < dates; ++i) {
        stockdetail::F10HolderCountRecord d;
        d.date = QStringLiteral("2015-0%1-28 00:00:00").arg(i + 1);
        d.Gdzhs = QString::number(1000 + i);
        d.Hbbh = "-1.234";
        d.Rjcg = "5000";
        block.Data.append(d);
    }
    return {block};
}

// Holders largest first, named by rank; one name long enough to wrap.
QList<QJsonObject> topHolders(int count, const QString &date = "2016-03-31 00:00:00", int longName = -1)
{
    QJsonArray holders;
    for (int i = 0; i < count; ++i) {
        const QString name = i == longName ? QStringLiteral("桐溪基金管理有限公司－长期价值精选混合型证券投资基金")
                                           : QStringLiteral("股东%1").arg(i + 1);
        holders.append(QJsonObject{{"Gdmc", name}, {"Zzgs", QString::number(40 - i)}, {"Zjqk", "12000"}});
    }
    QJsonObject latest{{"Data", holders}};
    if (!date.isNull())
        latest.insert("date", date);
    return {QJsonObject{{"Obj", "SH600000"}, {"Data", QJsonArray{QJsonObject{{"Data", QJsonArray()}}, latest}}}};
}

TEST(F10ShareholderCell, FiveDatesShowTheLastFourRows)
{
    stockdetail::F10ShareholderCell cell;
    cell.configureGDHSCell(counts(5));
    const QList<ui::Label *> labels = cell.arrgdhsLabels();
    // Five dates keep only the last four, each a row of four labels. The rows run from 2015-02-28
    // to 2015-05-28, at y 55 + 19 per row.
    ASSERT_EQ(labels.size(), 16);
    const qreal ys[] = {55, 74, 93, 112};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(labels[row * 4 + column]->frame().y(), ys[row]);
    }
    EXPECT_EQ(labels[0]->text(), "2015-02-28");
    EXPECT_EQ(labels[12]->text(), "2015-05-28");
    EXPECT_EQ(labels[1]->text(), "1001");
    // The second date's count is 1001, and the change -1.234 is rounded to "-1.23".
    EXPECT_EQ(labels[2]->text(), "-1.23");
    EXPECT_EQ(labels[3]->frame().x(), ui::Screen::width() * 3 / 4);
    // The height is 19 per row plus 56: four rows give 132 and two give 94. With no dates it is
    // 50.
    EXPECT_EQ(cell.shareholderHeight(), 132);

    cell.configureGDHSCell(counts(2));
    EXPECT_EQ(cell.arrgdhsLabels().size(), 8);
    EXPECT_EQ(cell.shareholderHeight(), 19 * 2 + 56);
    // Without dates the section keeps its title and headers.
    cell.configureGDHSCell(std::nullopt);
    EXPECT_TRUE(cell.arrgdhsLabels().isEmpty());
    EXPECT_EQ(cell.shareholderHeight(), 50);
}

TEST(F10ShareholderCell, TheTopTenAreTheFirstTenOfTheLargestFirstList)
{
    stockdetail::F10ShareholderCell cell;
    cell.configureCGBLCell(topHolders(12));
    const QList<ui::Label *> labels = cell.arrsdgdModels();
    // Twelve holders are cut to ten rows of three labels: name, share and holding. Zzgs 40 reads
    // "40.00%" and Zjqk 12000万 reads "1.20亿".
    ASSERT_EQ(labels.size(), 30);
    EXPECT_EQ(labels[0]->text(), "股东1");
    EXPECT_EQ(labels[27]->text(), "股东10");
    EXPECT_EQ(labels[1]->text(), "40.00%");
    EXPECT_EQ(labels[2]->text(), "1.20亿");
    // The controlling holder and its share are taken from the first holder.
    EXPECT_EQ(cell.kggd->text(), "股东1");
    EXPECT_EQ(cell.cgbl->text(), "40.00%");
    // The title is prefixed by five spaces and followed by the date without its time. With no
    // date, only the title remains.
    EXPECT_EQ(cell.annalsTitleLabel()->text(), "     十大股东 2016-03-31");

    cell.configureCGBLCell(topHolders(3, QString()));
    EXPECT_EQ(cell.arrsdgdModels().size(), 9);
    EXPECT_EQ(cell.annalsTitleLabel()->text(), "     十大股东");
}

TEST(F10ShareholderCell, AWrappedNameMakesItsRowTallerInAllColumns)
{
    stockdetail::F10ShareholderCell cell;
    cell.configureCGBLCell(topHolders(3, "2016-03-31 00:00:00", 1));
    const QList<ui::Label *> labels = cell.arrsdgdModels();
    ASSERT_EQ(labels.size(), 9);
    // Rows start at y 58 and sit 5 apart. The wrapped second name makes all three labels of its
    // row as tall as it is.
    EXPECT_EQ(labels[0]->frame().y(), 58);
    const qreal tall = labels[3]->frame().height();
    EXPECT_GT(tall, labels[0]->frame().height());
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(labels[3 + column]->frame().y(), labels[column]->frame().bottom() + 5);
        EXPECT_EQ(labels[6 + column]->frame().y(), labels[3 + column]->frame().y() + tall + 5);
    }
    // The section ends 8 below the last row's bottom.
    EXPECT_EQ(cell.annalsViewHeight(), labels[6]->frame().bottom() + 8);
}

TEST(F10ShareholderCell, SectionsStackUnderTheCapital)
{
    stockdetail::F10ShareholderCell cell;
    cell.configureCell(QList<QJsonObject>{QJsonObject{
        {"Data", QJsonArray{QJsonObject{{"Zgb", "1"}}, QJsonObject{{"Zgb", "9999.99"}, {"Ltgf", "10000"}}}}}});
    EXPECT_EQ(cell.zgb->text(), "9999.99万股");
    EXPECT_EQ(cell.ltgf->text(), "1.00亿股");
    cell.configureSJKZRCell(QList<QJsonObject>{QJsonObject{{"mc", "国资委"}}});
    EXPECT_EQ(cell.sjkzr->text(), "国资委");
    cell.configureCGBLCell(topHolders(2));
    cell.configureGDHSCell(counts(5));
    // The holder-count section starts at y 120 with the 132 height of its four rows. The top-ten
    // section follows at 252.
    EXPECT_EQ(cell.shareholderNumberView()->frame(), QRectF(0, 120, ui::Screen::width(), 132));
    EXPECT_EQ(cell.annalsView()->frame().y(), 120 + 132);

    // Missing lists clear what the cell showed.
    cell.configureCell(std::nullopt);
    cell.configureSJKZRCell(std::nullopt);
    cell.configureCGBLCell(std::nullopt);
    // Cleared capital shows zero with its unit, not "--". The cleared top-ten section shrinks to
    // 58, its first row's offset.
    EXPECT_EQ(cell.zgb->text(), "0.00万股");
    EXPECT_EQ(cell.sjkzr->text(), "");
    EXPECT_EQ(cell.kggd->text(), "");
    EXPECT_EQ(cell.cgbl->text(), "0.00%");
    EXPECT_TRUE(cell.arrsdgdModels().isEmpty());
    EXPECT_EQ(cell.annalsViewHeight(), 58);
}

} // namespace
