// The intraday read-out bar.
#include "Classes/QuoteCharts/IntradayReadoutView.h"

#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Platform/UI/Label.h"
#include "tests/Classes/QuoteCharts/ChartFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace qmtest;

// Each case hands setupViewWithDatas a single chart row and checks the texts and colours of the
// bar's read-out labels.
TEST(IntradayReadoutViewCases, ReadsIntradayAndFiveDayRows)
{
    // The kind field picks the row layout: 0 is an intraday row of six values, 1 is a five-day row
    // of eight.
    struct Case {
        const char *name;
        QJsonArray row;
        int kind;
        QString time;
        QString price;
        QString change;
        QColor color;
        QString amount;
        QString volume;
    };
    // Turnover 123456789 reads "1.23亿" and 2300000 reads "230.0万". The volume is divided by 100
    // and truncated, so 150 gives "1" and 250000 gives "2500". A change of 0.025 reads "2.50%". A
    // zero change still takes the rise colour. The five-day row, three days before kOpening, shows
    // only "09:30" and no date.
    const Case cases[] = {
        {"an intraday minute", QJsonArray{kOpening + 3600, 10.25, 150, 123456789, 10.1, 0.025}, 0, "10:30", "10.25",
         "2.50%", quotecharts::style::kRise, "1.23亿", "1"},
        {"an unchanged minute is red", QJsonArray{kOpening, 10, 100, 1000, 10, 0.0}, 0, "09:30", "10.00", "0.00%",
         quotecharts::style::kRise, "1000", "1"},
        {"a five-day minute shows its time only", QJsonArray{kOpening - 86400 * 3, 9, 9.5, 8.8, 9.2, 250000, 2300000, -0.08},
         1, "09:30", "9.20", "-8.00%", quotecharts::style::kFall, "230.0万", "2500"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The bar is built without a parent, so each case starts from a fresh bar.
        quotecharts::IntradayReadoutView bar(QRectF(0, 0, 375, 34), nullptr);
        bar.setupViewWithDatas(c.row, c.kind);
        EXPECT_EQ(bar.timeLabel()->text(), c.time);
        EXPECT_EQ(bar.minutePriceValueLabel()->text(), c.price);
        EXPECT_EQ(bar.amplitudeValueLabel()->text(), c.change);
        // The price and the change always share one colour, which comes from the row's change.
        EXPECT_EQ(bar.minutePriceValueLabel()->textColor(), c.color);
        EXPECT_EQ(bar.amplitudeValueLabel()->textColor(), c.color);
        EXPECT_EQ(bar.turnoverValueLabel()->text(), c.amount);
        EXPECT_EQ(bar.volumeValueLabel()->text(), c.volume);
    }
}

} // namespace
