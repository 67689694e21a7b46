// The order book and the trade-tick list: texts, colours and fonts of their rows.
#include "Classes/QuoteCharts/OrderBookRowView.h"
#include "Classes/QuoteCharts/OrderBookView.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Classes/QuoteCharts/TradeTickRowView.h"
#include "Classes/QuoteCharts/TradeTicksView.h"
#include "Platform/UI/Label.h"
#include "tests/Classes/QuoteCharts/ChartFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace qmtest;
using namespace quotecharts::style;

// Every order-book and tick panel in these tests uses this 120 by 260 frame.
const QRectF kPanel(0, 0, 120, 260);

// Each name must be a known field, since the lookup result is dereferenced without a check.
core::realtime::StockQuoteRecord book(std::initializer_list<std::pair<const char *, const char *>> fields)
{
    core::realtime::StockQuoteRecord record;
    for (const auto &[name, value] : fields)
        record.setText(*core::realtime::StockQuoteRecord::fieldForName(QString::fromLatin1(name)), QString::fromLatin1(value));
    return record;
}

// The close is 10.0, and each level's price colour comes from comparing it with that close.
TEST(OrderBook, LevelsShowPriceAndLotsColouredAgainstTheClose)
{
    quotecharts::OrderBookView view(kPanel, nullptr);
    // Only some levels are filled; the rest stay empty to test the "--" texts.
    view.setupViewWithDatas({book({{"WeiTuoMaiChuJia1", "10.01"}, {"WeiTuoMaiChuLiang1", "12345"},
                                   {"WeiTuoMaiRuJia1", "9.99"}, {"WeiTuoMaiRuLiang1", "800"},
                                   {"WeiTuoMaiRuJia2", "10.00"}, {"WeiTuoMaiRuLiang2", "100"},
                                   {"WeiTuoMaiChuJia5", "0.85"}, {"WeiTuoMaiChuLiang5", "300"},
                                   {"WeiTuoMaiChuJia2", "1234.56"}, {"WeiTuoMaiChuLiang2", "1000"}})},
                            10.0);
    struct Case {
        const char *name;
        int j;
        QString title;
        QString price;
        QString volume;
        QColor color;
    };
    // Rows 0 to 4 run from 卖5 down to 卖1, and rows 5 to 9 from 买1 to 买5. Volumes are shown in
    // hundreds and truncated: 12345 gives "123" and 800 gives "8". A price equal to the close
    // takes the label colour.
    const Case cases[] = {
        {"ask above the close", 4, "卖1", "10.01", "123", kRise},
        {"bid below the close", 5, "买1", "9.99", "8", kFall},
        {"bid at the close", 6, "买2", "10.00", "1", kLabel},
        {"a price under 1.00 is a price", 0, "卖5", "0.85", "3", kFall},
        {"an empty level", 9, "买5", "--", "--", kLabel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const quotecharts::OrderBookRowView *row = view.levelRow(c.j);
        EXPECT_EQ(row->titleLabel()->text(), c.title);
        EXPECT_EQ(row->priceLabel()->text(), c.price);
        EXPECT_EQ(row->volumeLabel()->text(), c.volume);
        EXPECT_EQ(row->priceLabel()->textColor(), c.color);
    }
    // Row 3 is 卖2. Its wide price "1234.56" shrinks the price font to 9 and the volume font to 10.
    const quotecharts::OrderBookRowView *wide = view.levelRow(3);
    EXPECT_EQ(wide->priceLabel()->text(), "1234.56");
    EXPECT_EQ(wide->priceLabel()->font().pixelSize(), 9);
    EXPECT_EQ(wide->volumeLabel()->font().pixelSize(), 10);

    // The newest-trade row takes its volume colour from the NewestTrade. Its price font shrinks to
    // 9 to fit the wide price, and the price is bold.
    view.setupNewestTradeWithInfo(quotecharts::NewestTrade{"1234.56", "7", kFall}, 10);
    const quotecharts::OrderBookRowView *middle = view.newestTradeRow();
    EXPECT_EQ(middle->titleLabel()->text(), "成交");
    EXPECT_EQ(middle->priceLabel()->font().pixelSize(), 9);
    EXPECT_EQ(middle->volumeLabel()->font().pixelSize(), 11);
    EXPECT_TRUE(middle->priceLabel()->font().bold());
    EXPECT_EQ(middle->volumeLabel()->textColor(), kFall);

    // From a price and a volume alone: the same row, the volume's colour left as it was.
    view.setupNewestTradeWithPrice("10.12", "12345", 10);
    EXPECT_EQ(middle->titleLabel()->text(), "成交");
    EXPECT_EQ(middle->priceLabel()->text(), "10.12");
    EXPECT_EQ(middle->priceLabel()->textColor(), kRise);
    EXPECT_EQ(middle->priceLabel()->font().pixelSize(), 12);
    EXPECT_EQ(middle->volumeLabel()->text(), "12345");
    EXPECT_EQ(middle->volumeLabel()->font().pixelSize(), 14);
    EXPECT_TRUE(middle->volumeLabel()->font().bold());
    EXPECT_EQ(middle->volumeLabel()->textColor(), kFall);

    // Resetting sets every level back to "--" in the label colour.
    view.resetLabels();
    EXPECT_EQ(view.levelRow(4)->priceLabel()->text(), "--");
    EXPECT_EQ(view.levelRow(4)->priceLabel()->textColor(), kLabel);
}

// Ticks are 3 seconds apart. Column 2 is a cumulative volume, 1000(i+1)+100i², which always grows.
// flag is the trade's direction.
QList<QJsonArray> ticks(int count, double price = 10.5, int flag = 1)
{
    QList<QJsonArray> rows;
    for (int i = 0; i < count; ++i)
        rows.append(tickRow(kOpening + 3 * i, price, 1000 * (i + 1) + 100 * i * i, flag));
    return rows;
}

// The newest tick is on the bottom row, row 14. Each row shows the difference from the tick before
// it, in hundreds. For row 0: tick 1's volume is 2100 and tick 0's is 1000, so the row shows 11.
TEST(TickList, SixteenTicksFillEveryRowWithTheirOwnVolumes)
{
    quotecharts::TradeTicksView view(kPanel, nullptr);
    const QList<QJsonArray> rows = ticks(16);
    view.setupViewWithDatas(rows, 10);
    for (int k = 0; k < quotecharts::TradeTicksView::kRowCount; ++k) {
        SCOPED_TRACE(k);
        const int tick = 1 + k; // the top row shows the second-oldest tick
        const qint64 own = (rows[tick].at(2).toInteger() - rows[tick - 1].at(2).toInteger()) / 100;
        EXPECT_EQ(view.rowAt(k)->getVolume(), QString::number(own));
        EXPECT_EQ(view.rowAt(k)->getPrice(), "10.50");
        EXPECT_EQ(view.rowAt(k)->priceLabel()->textColor(), kRise);
    }
    // The newest tick is 45 seconds after kOpening, which still reads 09:30.
    EXPECT_EQ(view.rowAt(14)->timeLabel()->text(), "09:30") << "Beijing time on any machine";
}

// With five ticks only rows 10 to 14 fill; the rows above keep "--".
TEST(TickList, FewTicksFillTheBottomRowsAndLeaveTheRestAsTheyWere)
{
    quotecharts::TradeTicksView view(kPanel, nullptr);
    view.setupViewWithDatas(ticks(5), 10);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(view.rowAt(k)->getPrice(), "--") << k;
    EXPECT_EQ(view.rowAt(10)->getVolume(), "0") << "the oldest has no tick before it";
    EXPECT_EQ(view.rowAt(11)->getVolume(), "11");

    quotecharts::TradeTicksView single(kPanel, nullptr);
    single.setupViewWithDatas({tickRow(kOpening, 9.5, 123400, 0)}, 10);
    // A single tick has no tick before it, yet it shows its whole volume, 123400/100 = 1234,
    // rather than 0.
    EXPECT_EQ(single.rowAt(14)->getVolume(), "1234") << "a lone tick shows its whole volume";
    // The price 9.5 is below the close 10, so the price takes the fall colour.
    EXPECT_EQ(single.rowAt(14)->priceLabel()->textColor(), kFall);
}

TEST(TickList, DirectionFlagColoursTheVolumeWhateverThePrice)
{
    quotecharts::TradeTicksView view(kPanel, nullptr);
    // Both prices are 11, above the close, so the price is coloured rise. The volume colour
    // follows the flag instead: 0 gives fall and 1 gives rise.
    view.setupViewWithDatas({tickRow(kOpening, 11, 100, 1), tickRow(kOpening + 3, 11, 300, 0)}, 10);
    EXPECT_EQ(view.rowAt(14)->priceLabel()->textColor(), kRise);
    EXPECT_EQ(view.rowAt(14)->getVolumeColor(), kFall);
    EXPECT_EQ(view.rowAt(13)->getVolumeColor(), kRise);
    // The newest trade is the last tick. Its volume is (300-100)/100 = 2, and its colour comes
    // from flag 0.
    const quotecharts::NewestTrade newest = view.getNewestData();
    EXPECT_EQ(newest.price, "11.00");
    EXPECT_EQ(newest.volume, "2");
    EXPECT_EQ(newest.volumeColor, kFall);

    // A price of 0 blanks both the price and the volume.
    view.setupViewWithDatas({tickRow(kOpening, 0, 100, 1)}, 10);
    EXPECT_EQ(view.rowAt(14)->getPrice(), "--") << "only a zero price is no price";
    EXPECT_EQ(view.rowAt(14)->getVolume(), "--");
}

} // namespace
