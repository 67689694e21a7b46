/*
 * Builds and fills the eleven-row order book. The constructor stacks equal rows, tagging the ten
 * levels with consecutive tags from kFirstLevelTag and the middle row with kNewestTradeTag. Every
 * later lookup finds a row by its tag. setupViewWithDatas maps each level through kLevelFields to
 * a record's price and volume fields, formats them, and picks fonts from the price text's length.
 * The newest-trade methods do the same for the middle row with bold fonts. A tap on the view
 * becomes a unit signal.
 */
#include "Classes/QuoteCharts/OrderBookView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/QuoteCharts/ChartFormat.h"
#include "Classes/QuoteCharts/OrderBookRowView.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TapGesture.h"

namespace quotecharts {

namespace {

// Levels per side; the rows are the 2 * kLevels levels plus the middle row.
constexpr int kLevels = 5;
// Row index 5 comes after the five asks at rows 0 to 4, so the bids take rows 6 to 10.
constexpr int kMiddleRow = 5;

struct OrderBookLevel {
    const char *title;
    core::realtime::StockQuoteRecord::Field price;
    core::realtime::StockQuoteRecord::Field volume;
};

using F = core::realtime::StockQuoteRecord::Field;
// Entries run top to bottom, from 卖5 to 卖1 and then from 买1 to 买5. Index j is the level's tag
// offset.
const OrderBookLevel kLevelFields[2 * kLevels] = {
    {"卖5", F::WeiTuoMaiChuJia5, F::WeiTuoMaiChuLiang5}, {"卖4", F::WeiTuoMaiChuJia4, F::WeiTuoMaiChuLiang4},
    {"卖3", F::WeiTuoMaiChuJia3, F::WeiTuoMaiChuLiang3}, {"卖2", F::WeiTuoMaiChuJia2, F::WeiTuoMaiChuLiang2},
    {"卖1", F::WeiTuoMaiChuJia1, F::WeiTuoMaiChuLiang1}, {"买1", F::WeiTuoMaiRuJia1, F::WeiTuoMaiRuLiang1},
    {"买2", F::WeiTuoMaiRuJia2, F::WeiTuoMaiRuLiang2},   {"买3", F::WeiTuoMaiRuJia3, F::WeiTuoMaiRuLiang3},
    {"买4", F::WeiTuoMaiRuJia4, F::WeiTuoMaiRuLiang4},   {"买5", F::WeiTuoMaiRuJia5, F::WeiTuoMaiRuLiang5},
};

// Point sizes of price and volume by the price text's length: 8 and more, 7, 6, fewer.
struct OrderBookFontSizes {
    int price;
    int volume;
};
// "12.34" has 5 characters and takes table[3], which is {12, 12} in kLevelSizes. "1234.567" has 8
// and takes table[0], which is {8, 9}.
OrderBookFontSizes sizesFor(qsizetype length, const OrderBookFontSizes (&table)[4])
{
    constexpr int kLongest = 8;
    constexpr int kLong = 7;
    constexpr int kMedium = 6;
    return length >= kLongest ? table[0] : length == kLong ? table[1] : length == kMedium ? table[2] : table[3];
}
constexpr OrderBookFontSizes kLevelSizes[4] = {{8, 9}, {9, 10}, {10, 11}, {12, 12}};
// At each price length, the middle row's volume is one to two points larger than a level's.
constexpr OrderBookFontSizes kTradeSizes[4] = {{8, 10}, {9, 11}, {10, 12}, {12, 14}};

// Bold sizes the middle row gets in the constructor. setupNewestTradeWithPrice later replaces the
// price and volume fonts from kTradeSizes, while the title keeps 14.
constexpr int kTradeTitleSize = 14;
constexpr int kTradePriceSize = 12;
constexpr int kTradeVolumeSize = 14;

} // namespace

OrderBookView::OrderBookView(const QRectF &frame, QWidget *parent)
    : core::baseui::BaseView(frame, parent)
{
    // Every row gets the same height. A 220-point frame gives rows 20 high at y = 0, 20, …, 200.
    const float h = float(frame.height()) / kRowCount;
    // j counts only level rows, so the tags stay consecutive across the middle row. Row k = 6 gets
    // offset 5.
    int j = 0;
    for (int k = 0; k < kRowCount; ++k) {
        auto *row = new OrderBookRowView(QRectF(0, k * h, frame.width(), h), this);
        if (k == kMiddleRow) {
            row->setTag(kNewestTradeTag);
            row->shouldShowBorderLine = true;
            row->titleLabel()->setTextColor(quotecharts::style::kWhite);
            row->volumeLabel()->setTextColor(quotecharts::style::kWhite);
            row->titleLabel()->setFont(core::baseui::adaptiveBoldFont(kTradeTitleSize));
            row->priceLabel()->setFont(core::baseui::adaptiveBoldFont(kTradePriceSize));
            row->volumeLabel()->setFont(core::baseui::adaptiveBoldFont(kTradeVolumeSize));
        } else {
            row->setTag(kFirstLevelTag + j++);
        }
    }
    auto *tap = new ui::TapGesture(this);
    _tapSignal = tap->actions().map([](ui::GestureRecognizer *) { return reactive::Unit(); });
}

OrderBookRowView *OrderBookView::levelRow(int j) const
{
    // viewWithTag is called through a const_cast because this accessor is const. qobject_cast
    // yields null when no view has the tag or the view is not a row.
    return qobject_cast<OrderBookRowView *>(const_cast<OrderBookView *>(this)->viewWithTag(kFirstLevelTag + j));
}

OrderBookRowView *OrderBookView::newestTradeRow() const
{
    return qobject_cast<OrderBookRowView *>(const_cast<OrderBookView *>(this)->viewWithTag(kNewestTradeTag));
}

void OrderBookView::setupViewWithDatas(const QList<core::realtime::StockQuoteRecord> &records, double lastClose)
{
    if (records.isEmpty())
        return;
    // Only the first record is read; any others are ignored.
    const core::realtime::StockQuoteRecord &record = records.first();
    for (int j = 0; j < 2 * kLevels; ++j) {
        OrderBookRowView *row = levelRow(j);
        if (!row)
            continue;
        const double price = record.text(kLevelFields[j].price).toDouble();
        QString priceText = quotecharts::priceText(price);
        // The volume text is parsed as a double, truncated to qint64, and divided by kSharesPerLot
        // in integer division, which drops any remainder.
        QString volumeText = QString::number(qint64(record.text(kLevelFields[j].volume).toDouble()) / kSharesPerLot);
        QColor color = quotecharts::priceColor(priceText, lastClose);
        // An empty level has no price; a stock may trade below 1.00, so only zero counts.
        if (price == 0) {
            // An empty level shows "--" in grey for both price and volume.
            color = quotecharts::style::kLabel;
            priceText = QString::fromLatin1(quotecharts::style::kNoValue);
            volumeText = priceText;
        }
        // Sizes come from the final text, so a "--" level (length 2) takes the largest fonts,
        // table[3].
        const OrderBookFontSizes sizes = sizesFor(priceText.size(), kLevelSizes);
        row->setTitle(QString::fromUtf8(kLevelFields[j].title));
        row->setPrice(priceText, color, ui::Font::systemFontOfSize(sizes.price));
        row->setVolume(volumeText, ui::Font::systemFontOfSize(sizes.volume));
    }
}

void OrderBookView::setupNewestTradeWithInfo(const NewestTrade &info, double lastClose)
{
    // setupNewestTradeWithPrice leaves the volume colour alone, so it is set here afterwards.
    setupNewestTradeWithPrice(info.price, info.volume, lastClose);
    newestTradeRow()->volumeLabel()->setTextColor(info.volumeColor);
}

void OrderBookView::setupNewestTradeWithPrice(const QString &price, const QString &volume, double lastClose)
{
    OrderBookRowView *row = newestTradeRow();
    // The price text is used as the caller formatted it; its length alone picks the fonts.
    const OrderBookFontSizes sizes = sizesFor(price.size(), kTradeSizes);
    row->setTitle(QStringLiteral("成交"));
    row->setPrice(price, quotecharts::priceColor(price, lastClose), ui::Font::boldSystemFontOfSize(sizes.price));
    row->setVolume(volume, ui::Font::boldSystemFontOfSize(sizes.volume));
}

void OrderBookView::resetLabels()
{
    const QString none = QString::fromLatin1(quotecharts::style::kNoValue);
    // This covers all eleven rows, and the titles become "--" too. Only a later setupViewWithDatas
    // or newest-trade call writes titles again. Each row keeps its current fonts.
    for (OrderBookRowView *row : findChildren<OrderBookRowView *>(Qt::FindDirectChildrenOnly)) {
        row->setTitle(none);
        row->setPrice(none, quotecharts::style::kLabel, row->priceLabel()->font());
        row->setVolume(none, row->volumeLabel()->font());
    }
}

} // namespace quotecharts
