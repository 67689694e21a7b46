// The candlestick chart's texts: scale labels, the indicator read-out line and the
// two read-out bars.
#include "Classes/QuoteCharts/CandleReadoutView.h"
#include "Classes/QuoteCharts/IndicatorPaneView.h"
#include "Classes/QuoteCharts/MovingAverageBarView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "tests/Classes/QuoteCharts/CandlestickTestSupport.h"

namespace {

using namespace qmtest;

// Adds nothing to the shared chart fixture; the tests here check only texts, colours and label
// positions.
class CandlestickReadoutTest : public ChartTest {};

TEST_F(CandlestickReadoutTest, ScaleLabelsFollowTheScaleCount)
{
    auto vc = marketHost();
    quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
    // The scale's first three values feed labels 0 to 2 and its fourth is the decimal count. With
    // 0 decimals, large values take unit suffixes at two decimals, and a missing middle value
    // leaves its label empty.
    const struct {
        const char *name;
        quotecharts::IndicatorScale scale;
        QStringList texts;
    } cases[] = {
        {"large numbers", {123456789, std::nullopt, -20000, 0}, {"1.23亿", "", "-2.00万"}},
        {"RSI", {100, 50, 0, 0}, {"100", "50", "0"}},
        {"two decimals", {12.345, 11.5, 10.004, 2}, {"12.35", "11.50", "10.00"}},
        {"three decimals", {0.4, 0.1, -0.2, 3}, {"0.400", "0.100", "-0.200"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        chart.updateTechLabel(c.scale);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(chart.techScaleLabel(i)->text(), c.texts.at(i));
    }
    EXPECT_EQ(chart.techScaleLabel(0)->tag(), 75535);
}

TEST_F(CandlestickReadoutTest, TheReadoutLineShowsTheChosenIndicator)
{
    auto vc = marketHost();
    quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
    // Before any bars the volume text shows zero.
    EXPECT_EQ(chart.turnoverLabel()->text(), "成交量0手");
    chart.refreshView(klinePart({candle(1735747200, 10, 11, 9, 10, 123456), candle(1735833600, 10, 11, 9, 10, 1234500)}));
    // The newest bar's volume 1234500 divided by 100 is 12345, which is shown with a unit suffix
    // as 1.23.
    EXPECT_EQ(chart.turnoverLabel()->text(), "成交量1.23万手");
    chart.updateTechButtonTextAtIndex(0);
    // Bar 0's volume 123456 divided by 100 in integer division gives 1234, shown as is.
    EXPECT_EQ(chart.turnoverLabel()->text(), "成交量1234手");

    chart.mergeCapital(tableData({QJsonArray{1735747200, 250000000, 127000000}}));
    chart.updateTechIndicatorWithIndex(quotecharts::CandlestickChartView::Capital);
    EXPECT_EQ(chart.techButton()->title(), "资金流向");
    // The capital text is the row's second value minus its third: 250000000 − 127000000 =
    // 123000000, shown as 1.23 with a unit suffix.
    EXPECT_EQ(chart.turnoverLabel()->text(), "1.23亿元");

    const struct {
        int type;
        QList<double> values;
        QString text;
    } cases[] = {
        {quotecharts::CandlestickChartView::MACD, {0.1234, -0.05, 0.3468}, "DIF:0.123 DEA:-0.050 MACD:0.347"},
        {quotecharts::CandlestickChartView::KDJ, {80, 70.5, 99}, "K:80.000 D:70.500 J:99.000"},
        {quotecharts::CandlestickChartView::RSI, {55.5, 55.5, 55.5}, "RSI:55.500 RSI:55.500 RSI:55.500"},
        {quotecharts::CandlestickChartView::BOLL, {10.2, 11, 9.4}, "MID:10.200 UP:11.000 LOW:9.400"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        chart.updateTechIndicatorWithIndex(c.type);
        // The reply carries, as a string, the qid the chart uses for this indicator type, so it is
        // matched to the indicator just chosen.
        QJsonObject reply = QJsonObject{{"Qid", QString::number(quotecharts::ChartFeedRequests::getQidByTechIndicatorType(c.type))},
                                        {"Data", indicatorData({c.values})}};
        chart.takeTechIndicator(reply);
        EXPECT_EQ(chart.turnoverLabel()->text(), c.text);
        EXPECT_EQ(chart.techButton()->title(), c.text.section(':', 0, 0) == "DIF" ? "MACD"
                                               : c.text.startsWith("K:")           ? "KDJ"
                                               : c.text.startsWith("RSI")          ? "RSI"
                                                                                   : "BOLL");
        // Colours go by place, so three equal parts still read white, orange, purple.
        const QList<ui::TextRange> ranges = chart.turnoverLabel()->textRanges();
        ASSERT_EQ(ranges.size(), 3);
        const QStringList parts = c.text.split(' ');
        EXPECT_EQ(ranges[0].start, 0);
        // Each part starts after the lengths of the parts before it plus one space for each
        // separator.
        EXPECT_EQ(ranges[1].start, parts[0].size() + 1);
        EXPECT_EQ(ranges[2].start, parts[0].size() + parts[1].size() + 2);
        EXPECT_EQ(ranges[0].color, QColor(255, 255, 255));
        EXPECT_EQ(ranges[1].color, QColor(255, 148, 46));
        EXPECT_EQ(ranges[2].color, QColor(208, 60, 180));
    }
    // A bar past the indicator rows reads the last row.
    chart.updateTechButtonTextAtIndex(5);
    // The indicator reply held a single row, so bar 5 falls past it and the last row is read.
    EXPECT_EQ(chart.turnoverLabel()->text(), "MID:10.200 UP:11.000 LOW:9.400");
}

TEST_F(CandlestickReadoutTest, MovingAverageStripTexts)
{
    quotecharts::MovingAverageBarView bar(QRectF(0, 0, 375, 32), nullptr);
    // Before any data the labels show "- -" with a space. After resetLabels they show "--" without
    // one, so the two states stay distinguishable.
    const QStringList first{"MA5:- -", "10:- -", "20:- -", "30:- -"};
    const QList<ui::Label *> labels{bar.ma5Label(), bar.ma10Label(), bar.ma20Label(), bar.ma30Label()};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(labels[i]->text(), first[i]);
    bar.setupViewWithDatas(QJsonObject{{"JieGuo", QJsonArray{10.123, 10.5}}});
    EXPECT_EQ(bar.ma5Label()->text(), "MA5:10.12");
    EXPECT_EQ(bar.ma10Label()->text(), "10:10.50");
    // With only two JieGuo values, the missing 20 and 30 averages read 0.00.
    EXPECT_EQ(bar.ma20Label()->text(), "20:0.00");
    EXPECT_EQ(bar.ma30Label()->text(), "30:0.00");
    bar.resetLabels();
    const QStringList reset{"MA5:--", "10:--", "20:--", "30:--"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(labels[i]->text(), reset[i]);
    // The 10 average shares the orange used for the read-out line's second part.
    EXPECT_EQ(bar.ma10Label()->textColor(), QColor(255, 148, 46));
}

TEST_F(CandlestickReadoutTest, TheAdjustmentButtonShowsOnlyOnAShareStockCharts)
{
    const struct {
        const char *name;
        core::baseui::MarketType marketType;
        bool index;
        bool button;
    } cases[] = {
        {"A-share stock", core::baseui::MarketType::AShare, false, true},
        {"A-share index", core::baseui::MarketType::AShare, true, false},
        {"other market", core::baseui::MarketType::Global, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto vc = marketHost(c.marketType);
        quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
        chart.setIsIndex(c.index);
        quotecharts::MovingAverageBarView *strip = chart.maLabelView();
        EXPECT_EQ(strip->shouldShowDrButton(), c.button);
        EXPECT_EQ(strip->drButton()->isHidden(), !c.button);
        if (c.button) {
            EXPECT_EQ(strip->drButton()->title(), "前复权");
            // With the button showing, MA5 shifts right by the button's 16% of the width plus
            // margins: 10 + 60 + 10 = 80. Without it, MA5 starts at the 10 margin.
            EXPECT_DOUBLE_EQ(strip->ma5Label()->frame().x(), 10 + 375 * 0.16 + 10);
        } else {
            EXPECT_DOUBLE_EQ(strip->ma5Label()->frame().x(), 10);
        }
    }
}

TEST_F(CandlestickReadoutTest, CursorBarShowsTheBarAgainstItsReference)
{
    quotecharts::CandleReadoutView head(QRectF(0, 0, 375, 40), nullptr);
    EXPECT_EQ(head.amplitudeLabel()->text(), "幅 - -");
    // The row is time, open, high, low, close, volume, amount, reference. The percentage is (close
    // − reference)/reference: (10.5 − 10)/10 = 5.00%, and the amount 123456789 shows as 1.23 with
    // a unit suffix.
    head.setupViewWithDatas(QJsonArray{1735747200, 10.2, 10.8, 9.9, 10.5, 1000, 123456789, 10.0});
    EXPECT_EQ(head.openLabel()->text(), "开 10.20");
    EXPECT_EQ(head.highestLabel()->text(), "高 10.80");
    EXPECT_EQ(head.lowestLabel()->text(), "低 9.90");
    EXPECT_EQ(head.closeLabel()->text(), "收 10.50");
    EXPECT_EQ(head.amplitudeLabel()->text(), "幅 5.00%");
    EXPECT_EQ(head.turnoverLabel()->text(), "额 1.23亿");
    // The labels sit in three columns, each a third of the width less the 10 margins: 10 + 118.33
    // + 10 ≈ 138.33 for the second column.
    EXPECT_DOUBLE_EQ(head.highestLabel()->frame().x(), 10 + (375 - 20) / 3.0 + 10);

    head.setupViewWithDatas(QJsonArray{1735747200, 10.2, 10.8, 9.9, 10.5, 1000, 1000, 0});
    EXPECT_EQ(head.amplitudeLabel()->text(), "幅 - -") << "no reference, no change";
}

} // namespace
