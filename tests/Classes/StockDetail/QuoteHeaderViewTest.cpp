// The quote header at the top of the stock and index screens.
#include "Classes/StockDetail/QuoteHeaderView.h"

#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/StockDetail/StockDetailStyle.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ViewController.h"
#include "tests/support/MarketHostScreen.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace st = stockdetail::style;

const QRectF kHeadFrame(0, 0, 375, 93);

core::realtime::StockQuoteRecord quote(const QJsonObject &fields)
{
    auto model = core::realtime::StockQuoteRecord::fromJson(fields);
    EXPECT_TRUE(model.has_value());
    return model.value_or(core::realtime::StockQuoteRecord{});
}

QJsonObject aShareQuote()
{
    return QJsonObject{{"ZuiXinJia", "17.02"}, {"ZhangDie", "0.35"},   {"ZhangFu", "2.1"},
                       {"ZuoShou", "16.67"},   {"ZuiGaoJia", "17.10"}, {"ZuiDiJia", "16.50"},
                       {"KaiPanJia", "16.67"}, {"HuanShou", "1.234"},  {"LiuTongShiZhi", "123456"},
                       {"JunJia", "16.90"},    {"ZhenFu", "3.6"}};
}

TEST(QuoteHeaderViewCases, ChangeLineByDirection)
{
    struct Case {
        const char *name;
        QString change;
        QString percent;
        QString price;
        QString wantPrice;
        QString wantChange;
        QColor wantColor;
    };
    const Case cases[] = {
        {"a rise is red with plus signs", "0.35", "2.1", "17.02", "17.02", "+0.35    +2.10%", st::kRise},
        {"a fall is green", "-0.35", "-2.1", "16.32", "16.32", "-0.35    -2.10%", st::kFall},
        {"unchanged is grey", "0", "0", "16.67", "16.67", "0.00    0.00%", st::kFlat},
        {"missing change reads unchanged", QString(), QString(), QString(), "0.00", "0.00    0.00%", st::kFlat},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        stockdetail::QuoteHeaderView head(kHeadFrame);
        QJsonObject fields = aShareQuote();
        fields.remove("ZhangDie");
        fields.remove("ZhangFu");
        fields.remove("ZuiXinJia");
        if (!c.change.isNull())
            fields.insert("ZhangDie", c.change);
        if (!c.percent.isNull())
            fields.insert("ZhangFu", c.percent);
        if (!c.price.isNull())
            fields.insert("ZuiXinJia", c.price);
        head.configHeadView(quote(fields));
        EXPECT_EQ(head.curPrice()->text(), c.wantPrice);
        EXPECT_EQ(head.priceChange()->text(), c.wantChange);
        EXPECT_EQ(head.curPrice()->textColor(), c.wantColor);
        EXPECT_EQ(head.priceChange()->textColor(), c.wantColor);
    }
}

TEST(QuoteHeaderViewCases, AShareGrid)
{
    stockdetail::QuoteHeaderView head(kHeadFrame);
    EXPECT_EQ(head.itemTitles(),
              QStringList({"最高", "最低", "今开", "昨收", "换手率", "流通市值"}));
    QStringList shownTitles;
    for (ui::Label *title : head.titleLabels())
        shownTitles << title->text();
    EXPECT_EQ(shownTitles, head.itemTitles());
    EXPECT_EQ(head.highestPriceLabel()->text(), "--");

    head.configHeadView(quote(aShareQuote()));
    EXPECT_EQ(head.highestPriceLabel()->text(), "17.10");
    EXPECT_EQ(head.highestPriceLabel()->textColor(), st::kRise);
    EXPECT_EQ(head.lowestPriceLabel()->text(), "16.50");
    EXPECT_EQ(head.lowestPriceLabel()->textColor(), st::kFall);
    EXPECT_EQ(head.openPriceLabel()->text(), "16.67");
    EXPECT_EQ(head.openPriceLabel()->textColor(), st::kFlat) << "an open equal to the previous close is grey";
    EXPECT_EQ(head.ChangeRateLabel()->text(), "16.67");
    EXPECT_EQ(head.tradingVolumeLabel()->text(), "1.23%");
    EXPECT_EQ(head.marketValueLabel()->text(), "12.35亿");
    EXPECT_FALSE(head.moreButton()->isHidden());
    head.setBackgroundColor(Qt::black); // the screens' colour behind it
    qmtest::saveScreenshot(&head, "stockdetail-quote-header");
}

TEST(QuoteHeaderViewCases, GlobalSetShowsOtherFieldsWithoutMore)
{
    const auto owner = qmtest::marketHost(core::baseui::MarketType::Global);
    stockdetail::QuoteHeaderView head(kHeadFrame, owner.get());
    EXPECT_EQ(head.itemTitles(), QStringList({"最高", "今开", "均价", "最低", "昨收", "振幅"}));
    EXPECT_TRUE(head.moreButton()->isHidden());

    head.configHeadView(quote(aShareQuote()));
    EXPECT_TRUE(head.moreButton()->isHidden());
    EXPECT_EQ(head.highestPriceLabel()->text(), "17.10");
    EXPECT_EQ(head.lowestPriceLabel()->text(), "16.67") << "the second slot shows the open";
    EXPECT_EQ(head.lowestPriceLabel()->textColor(), st::kFlat);
    EXPECT_EQ(head.openPriceLabel()->text(), "16.90") << "the third slot shows the average";
    EXPECT_EQ(head.ChangeRateLabel()->text(), "16.50") << "the fourth slot shows the low";
    EXPECT_EQ(head.ChangeRateLabel()->textColor(), st::kFall);
    EXPECT_EQ(head.tradingVolumeLabel()->text(), "16.67");
    EXPECT_EQ(head.marketValueLabel()->text(), "3.60%");
}

TEST(QuoteHeaderViewCases, OwnerOfMarketZeroAndNoOwnerShowMore)
{
    const auto owner = qmtest::marketHost();
    stockdetail::QuoteHeaderView withOwner(kHeadFrame, owner.get());
    stockdetail::QuoteHeaderView indexHead(kHeadFrame);
    for (stockdetail::QuoteHeaderView *head : {&withOwner, &indexHead}) {
        EXPECT_EQ(head->marketType(), core::baseui::MarketType::AShare);
        EXPECT_FALSE(head->moreButton()->isHidden());
        EXPECT_EQ(head->itemTitles().last(), "流通市值");
    }
}

TEST(QuoteHeaderViewCases, ValueFontFollowsTheRawTextLength)
{
    struct Case {
        const char *name;
        QString high;
        int wantSize;
    };
    const Case cases[] = {
        {"seven characters", "1234.56", 10},
        {"six characters", "123.45", 13},
        {"missing counts as empty", QString(), 13},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        stockdetail::QuoteHeaderView head(kHeadFrame);
        QJsonObject fields = aShareQuote();
        fields.remove("ZuiGaoJia");
        if (!c.high.isNull())
            fields.insert("ZuiGaoJia", c.high);
        head.configHeadView(quote(fields));
        EXPECT_EQ(head.highestPriceLabel()->font().pixelSize(), c.wantSize);
    }
}

TEST(QuoteHeaderViewCases, SuspendedStockShowsDashes)
{
    stockdetail::QuoteHeaderView head(kHeadFrame);
    head.configHeadView(quote(aShareQuote()));
    QJsonObject fields = aShareQuote();
    fields.insert("ShiFouTingPai", 1);
    head.configHeadView(quote(fields));
    EXPECT_EQ(head.curPrice()->text(), "停牌");
    EXPECT_EQ(head.priceChange()->text(), "--    --");
    EXPECT_EQ(head.curPrice()->textColor(), st::kFlat);
    EXPECT_EQ(head.priceChange()->textColor(), st::kFlat);
    for (ui::Label *label : {head.highestPriceLabel(), head.lowestPriceLabel(), head.openPriceLabel(),
                             head.ChangeRateLabel(), head.tradingVolumeLabel(), head.marketValueLabel()})
        EXPECT_EQ(label->text(), "--");
}

TEST(QuoteHeaderViewCases, ClearingReturnsToDashes)
{
    stockdetail::QuoteHeaderView head(kHeadFrame);
    head.configHeadView(quote(aShareQuote()));
    head.clearHeaderViewData();
    EXPECT_EQ(head.curPrice()->text(), "--");
    EXPECT_EQ(head.priceChange()->text(), "--  --");
    EXPECT_EQ(head.curPrice()->textColor(), st::kFlat);
    EXPECT_EQ(head.highestPriceLabel()->textColor(), st::kFlat);
    EXPECT_EQ(head.tradingVolumeLabel()->textColor(), st::kWhite);
    for (ui::Label *label : {head.highestPriceLabel(), head.lowestPriceLabel(), head.openPriceLabel(),
                             head.ChangeRateLabel(), head.tradingVolumeLabel(), head.marketValueLabel()})
        EXPECT_EQ(label->text(), "--");
}

TEST(QuoteHeaderViewCases, GridPlacedAt375By667)
{
    stockdetail::QuoteHeaderView head(kHeadFrame);
    // 0.48 x 375 = 180 wide on the right; columns of 160 / 3 points; rows 13 points.
    // The grid's frame: its widget also holds what its labels draw past it.
    const QRectF grid = qobject_cast<ui::View *>(head.highestPriceLabel()->parentWidget())->frame();
    EXPECT_EQ(grid, QRectF(195, 11, 180, 71));
    EXPECT_EQ(head.curPrice()->frame(), QRectF(0, 15, 195, 38));
    EXPECT_EQ(head.priceChange()->frame(), QRectF(0, 63, 195, 15));
    const qreal c = 160.0 / 3;
    EXPECT_NEAR(head.openPriceLabel()->frame().x(), 2 * c, 0.01);
    EXPECT_NEAR(head.highestPriceLabel()->frame().y(), 17, 0.01);
    EXPECT_NEAR(head.ChangeRateLabel()->frame().y(), 31.5 + 10 + 13 + 4, 0.01);
    EXPECT_NEAR(head.ChangeRateLabel()->frame().height(), 12, 0.01);
    EXPECT_NEAR(head.marketValueLabel()->frame().height(), 13, 0.01);
    EXPECT_EQ(head.moreButton()->frame(), QRectF(345, 0, 30, 93));
}

TEST(QuoteHeaderViewCases, MoreButtonTapsReachTheSignal)
{
    stockdetail::QuoteHeaderView head(kHeadFrame);
    head.show();
    int taps = 0;
    qmtest::ScopedSubscription subscription = head.moreSignal().subscribe([&](const reactive::Unit &) { ++taps; });
    const QPoint more = head.moreButton()->geometry().center();
    qmtest::tapAt(&head, more);
    qmtest::tapAt(&head, more);
    EXPECT_EQ(taps, 2);
    subscription.dispose();
}

} // namespace
