// What the research rows and pages show, computed from their records.
#include "Classes/Research/ResearchTexts.h"
#include "Classes/Core/BaseUI/AdaptFont.h"

#include <gtest/gtest.h>

#include <QJsonObject>

namespace {

research::AnalystRecord analystWith(std::optional<double> winRate, std::optional<double> rank, std::optional<double> total,
                             std::optional<double> win = 0.0, std::optional<double> lose = 0.0)
{
    research::AnalystRecord analyst;
    analyst.winRate = winRate;
    analyst.rank = rank;
    analyst.total = total;
    analyst.win = win;
    analyst.lose = lose;
    return analyst;
}

// The text of each coloured range of a value, "text:r,g,b".
QStringList coloured(const research::AnalystSummaryValue &value)
{
    QStringList list;
    for (const ui::TextRange &range : value.ranges)
        list.append(QStringLiteral("%1:%2,%3,%4").arg(value.text.mid(range.start, range.length)).arg(range.color->red())
                        .arg(range.color->green()).arg(range.color->blue()));
    return list;
}

TEST(ResearchTexts, AnalystPageValuesShowTheirNumberInItsColour)
{
    using research::AnalystSummaryRow;
    struct Case {
        const char *name;
        AnalystSummaryRow row;
        research::AnalystRecord analyst;
        QString text;
        QColor color;
        QStringList ranges;
    };
    const Case cases[] = {
        {"no accuracy", AnalystSummaryRow::WinRate, analystWith({}, {}, {}), "无", research::kRed, {}},
        {"accuracy below 1 %", AnalystSummaryRow::WinRate, analystWith(0.5, {}, {}), "无", research::kRed, {}},
        {"accuracy rounded to two places", AnalystSummaryRow::WinRate, analystWith(12.345, {}, {}), "12.35%", research::kGrey,
         {"12.35:255,0,0"}},
        {"no rank", AnalystSummaryRow::Rank, analystWith({}, {}, {}), "无排名", research::kGrey, {}},
        {"rank 3, only the 3 orange", AnalystSummaryRow::Rank, analystWith({}, 3.0, {}), "第3名", research::kGrey, {"3:255,148,46"}},
        {"no total", AnalystSummaryRow::Total, analystWith({}, {}, {}), "无", Qt::white, {}},
        {"total 0", AnalystSummaryRow::Total, analystWith({}, {}, 0.0), "无", Qt::white, {}},
        {"total 7", AnalystSummaryRow::Total, analystWith({}, {}, 7.0), "7只", research::kGrey, {"7:255,255,255"}},
        {"no rises", AnalystSummaryRow::Win, analystWith({}, {}, {}, {}), "0只", research::kGrey, {"0:255,0,0"}},
        {"4 rises", AnalystSummaryRow::Win, analystWith({}, {}, {}, 4.0), "4只", research::kGrey, {"4:255,0,0"}},
        {"no falls, all green", AnalystSummaryRow::Lose, analystWith({}, {}, {}, 0.0, {}), "0只", research::kGrey, {"0只:0,238,48"}},
        {"2 falls, all green", AnalystSummaryRow::Lose, analystWith({}, {}, {}, 0.0, 2.0), "2只", research::kGrey, {"2只:0,238,48"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const research::AnalystSummaryValue value = research::detailValue(c.row, c.analyst);
        EXPECT_EQ(value.text, c.text);
        EXPECT_EQ(value.color, c.color);
        EXPECT_EQ(coloured(value), c.ranges);
        EXPECT_EQ(value.font.pixelSize(), core::baseui::adaptiveFont(c.row == AnalystSummaryRow::WinRate ? 21 : 18).pixelSize());
    }
}

TEST(ResearchTexts, JudgmentSectionRowsFollowTheReportsAndTheOpenState)
{
    using research::JudgmentRowKind;
    struct Case {
        const char *name;
        int reports;
        bool open;
        QList<qreal> heights;
        QList<JudgmentRowKind> kinds;
        int markRow;
    };
    const Case cases[] = {
        {"one report, closed", 1, false, {106}, {JudgmentRowKind::Head}, -1},
        {"one report, open", 1, true, {106}, {JudgmentRowKind::Head}, -1},
        {"three reports, closed", 3, false, {106, 20}, {JudgmentRowKind::Head, JudgmentRowKind::Expand}, 1},
        {"three reports, open", 3, true, {106, 55, 55},
         {JudgmentRowKind::Head, JudgmentRowKind::Report, JudgmentRowKind::Report}, 2},
        {"no reports: the head row alone", 0, false, {106}, {JudgmentRowKind::Head}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<research::JudgmentRow> rows = research::judgmentRows(c.reports, c.open);
        QList<qreal> heights;
        QList<JudgmentRowKind> kinds;
        int markRow = -1;
        for (int i = 0; i < rows.size(); ++i) {
            heights.append(rows.at(i).height);
            kinds.append(rows.at(i).kind);
            if (rows.at(i).mark)
                markRow = i;
        }
        EXPECT_EQ(heights, c.heights);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(markRow, c.markRow);
    }
}

TEST(ResearchTexts, AnalystRowShowsItsLatestStockAndTheRankOnlyInTheAllTimeRanking)
{
    research::AnalystRecord analyst;
    analyst.name = QStringLiteral("黄明琪");
    analyst.winRate = 62.5;
    analyst.instituteShort = QStringLiteral("岚澈证券");
    analyst.certificateNum = QStringLiteral("S0880510001");
    analyst.rank = 4;
    analyst.latestReport = QJsonObject{{"sName", "青禾电气"}, {"sCode", "600000"}, {"reportDate", "2024-03-04T16:00:00.000Z"},
                                       {"fTargetPriceL", 8.5}, {"fTargetPriceH", "10.125"}};
    const research::AnalystRowTexts ranked = research::analystRowTexts(analyst, QString());
    EXPECT_EQ(ranked.winRate, "62.50%");
    EXPECT_EQ(ranked.institute, "来自：岚澈证券");
    EXPECT_EQ(ranked.certificate, "执业编号：S0880510001");
    EXPECT_EQ(ranked.stockCode, "600000");
    EXPECT_EQ(ranked.date, "2024-03-05") << "eight hours later is the next day";
    EXPECT_EQ(ranked.target, "8.50元-10.13元");
    EXPECT_FALSE(ranked.rankHidden);
    EXPECT_EQ(ranked.rank, "       4");
    EXPECT_TRUE(research::analystRowTexts(analyst, QStringLiteral("3")).rankHidden);

    core::realtime::StockQuoteRecord quote;
    quote.setZuiXinJia(QStringLiteral("9.876"));
    EXPECT_EQ(research::analystRowPrice(&quote), "9.88元");
    quote.setShiFouTingPai(true);
    EXPECT_EQ(research::analystRowPrice(&quote), "停牌");
    EXPECT_EQ(research::analystRowPrice(nullptr), "--");

    const QStringList crowns = {research::crownImageName(0, {}), research::crownImageName(1, {}),
                                research::crownImageName(2, {}), research::crownImageName(3, {}),
                                research::crownImageName(0, QStringLiteral("6"))};
    EXPECT_EQ(crowns, (QStringList{research::kFirstCrownImage, "ansltstTong", "ansltstYin", "", ""}));
}

TEST(ResearchTexts, HotRowIsColouredByTheChange)
{
    struct Case {
        const char *name;
        QString change;
        QColor color;
    };
    const Case cases[] = {{"rise", "0.12", research::kRed}, {"fall", "-0.3", research::kGreen}, {"flat", "0", research::kGrey}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        core::realtime::StockQuoteRecord quote;
        quote.setZuiXinJia(QStringLiteral("12.345"));
        quote.setZhangFu(QStringLiteral("1.5"));
        quote.setZhangDie(c.change);
        const research::HotRowQuote shown = research::hotRowQuote(&quote);
        EXPECT_EQ(shown.price, "12.35");
        EXPECT_EQ(shown.change, "1.50%");
        EXPECT_EQ(shown.color, c.color);
    }
    const research::HotRowQuote none = research::hotRowQuote(nullptr);
    EXPECT_EQ(none.price, "--");
    EXPECT_EQ(none.change, "--");
    EXPECT_EQ(none.color, research::kGrey);
}

TEST(ResearchTexts, HighestRiseTakesTheNumbersOwnSign)
{
    const std::pair<const char *, const char *> cases[] = {
        {"12.3", "+12.30%"},    {" 0.004 ", "+0.00%"}, {"0", "+0.00%"},     {"", "+0.00%"},
        {"-0.004", "+0.00%"},   {"-0.006", "-0.01%"},  {"-4.5", "-4.50%"},  {"-14.7", "-14.70%"},
        {"not a number", "+0.00%"},
    };
    for (const auto &[rate, shown] : cases)
        EXPECT_EQ(research::maxRateText(QString::fromUtf8(rate)).toStdString(), shown) << rate;
}

TEST(ResearchTexts, FirstVersionBestAndWorstStocks)
{
    struct Case {
        const char *name;
        QJsonObject best;
        QJsonObject worst;
        QStringList shown; // maxRate, sNameMax, sCodeMax, minRate, sNameMin, sCodeMin
    };
    const Case cases[] = {
        {"both stocks", {{"sName", "甲"}, {"sCode", "600000"}, {"maxRate", 30.5}}, {{"sName", "乙"}, {"sCode", "000001"}, {"minRate", -5}},
         {"30.50%", "甲", "600000", "-5.00%", "乙", "000001"}},
        {"no worst stock", {{"sName", "甲"}, {"sCode", "600000"}, {"maxRate", 1}}, {},
         {"1.00%", "甲", "600000", "--", "无", ""}},
        {"best without a name", {{"sCode", "600000"}, {"maxRate", 2}}, {{"sName", "乙"}, {"minRate", -1}},
         {"2.00%", "无", "", "-1.00%", "乙", "无"}},
        {"no best stock", {}, {{"sName", "乙"}, {"sCode", "000001"}},
         {"0.00%", "无", "", "0.00%", "乙", "000001"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        research::LegacyAnalystRecord analyst;
        analyst.maxRateStock = c.best;
        analyst.minRateStock = c.worst;
        const research::BestWorstTexts t = research::bestWorstTexts(analyst);
        EXPECT_EQ((QStringList{t.maxRate, t.sNameMax, t.sCodeMax, t.minRate, t.sNameMin, t.sCodeMin}), c.shown);
    }
    research::LegacyAnalystRecord ranked;
    ranked.rank = 7;
    EXPECT_EQ(research::firstVersionRank(ranked), "第7名");
}

TEST(ResearchTexts, FirstVersionReportCard)
{
    research::LegacyReportRecord record;
    record.winRate = 45.678;
    record.fTargetPriceL = 10;
    record.fTargetPriceH = 12.5;
    record.reportDate = QStringLiteral("2024-01-31T16:30:00.000Z");
    record.reportEndDate = QStringLiteral("2024-07-30T01:00:00.000Z");
    research::ReportCardTexts texts = research::readCardTexts(record);
    EXPECT_EQ(texts.name, "暂无");
    EXPECT_EQ(texts.winRate, "45.68%");
    EXPECT_EQ(texts.price, "10.00元 - 12.50元");
    EXPECT_EQ(texts.date, "2024/02/01 - 2024/07/30");
    record.names = {QStringLiteral("王海峰"), QStringLiteral("马然")};
    EXPECT_EQ(research::readCardTexts(record).name, "王海峰");
}

} // namespace
