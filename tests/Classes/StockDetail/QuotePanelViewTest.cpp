// The quote panel opened from the header's "more" button.
#include "Classes/StockDetail/QuotePanelView.h"

#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/StockDetail/StockDetailStyle.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"

#include <QJsonObject>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace st = stockdetail::style;

const QRectF kPanelFrame(0, 0, 375, 667);

core::realtime::StockQuoteRecord panelQuote(const QJsonObject &fields)
{
    auto model = core::realtime::StockQuoteRecord::fromJson(fields);
    EXPECT_TRUE(model.has_value());
    return model.value_or(core::realtime::StockQuoteRecord{});
}

QJsonObject fullQuote()
{
    return QJsonObject{
        {"ZhangTing", "18.34"},  {"DieTing", "15.00"},       {"LiangBi", "1.2"},
        {"JunJia", "16.90"},     {"HuanShou", "1.234"},      {"KaiPanJia", "16.67"},
        {"ZuoShou", "16.67"},    {"ZhenFu", "3.6"},          {"ZuiGaoJia", "17.10"},
        {"WeiBi", "-12.5"},      {"ZuiDiJia", "16.50"},      {"ChengJiaoLiang", "123456789"},
        {"WaiPan", "250"},       {"ChengJiaoE", "2100000000"}, {"NeiPan", "-250"},
        {"LiuTongAGu", "98765"}, {"LiuTongShiZhi", "123456"}, {"ZongGuBen", "200000"},
        {"ZongShiZhi", "1234567"}, {"ShiYingLv", "15.678"},   {"ShiJingLv", "1.5"},
    };
}

TEST(QuotePanelViewCases, ShowsTwentyFields)
{
    stockdetail::QuotePanelView panel(kPanelFrame);
    QStringList titles;
    for (ui::Label *title : panel.titleLabels())
        titles << title->text();
    EXPECT_EQ(titles, QStringList({"涨停", "跌停", "量比", "均价", "换手", "今开", "振幅", "最高", "委比", "最低",
                                   "成交量", "外盘", "成交额", "内盘", "流通股", "流通值", "总股本", "总市值",
                                   "市盈率", "市净率"}));

    panel.configViewWithData(panelQuote(fullQuote()));
    struct Row {
        ui::Label *label;
        const char *want;
    };
    const Row rows[] = {
        {panel.zhangTing(), "18.34"},    {panel.dieTing(), "15.00"},     {panel.liangBi(), "1.20"},
        {panel.junJia(), "16.90"},       {panel.huanShou(), "1.23%"},    {panel.jinKai(), "16.67"},
        {panel.zhenFu(), "3.60%"},       {panel.zuiGao(), "17.10"},      {panel.weiBi(), "-12.50%"},
        {panel.zuiDi(), "16.50"},        {panel.chengJiaoLiang(), "123.5万"}, {panel.waiPai(), "2"},
        {panel.chengJiaoE(), "21.00亿"}, {panel.neiPan(), "2"},          {panel.liuTongGu(), "9.88亿"},
        {panel.liuTongZhi(), "12.35亿"}, {panel.zongGuBen(), "20.00亿"}, {panel.zongShiZhi(), "123.5亿"},
        {panel.shiYingLv(), "15.68"},    {panel.shiJingLv(), "1.50"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(row.label->text(), QString::fromUtf8(row.want)) << row.want;
    EXPECT_EQ(panel.zhangTing()->textColor(), st::kWhite);
    EXPECT_EQ(panel.zongShiZhi()->textColor(), st::kWhite);
    panel.show();
    qmtest::saveScreenshot(&panel, "stockdetail-quote-panel");
}

TEST(QuotePanelViewCases, VolumeColoursBySign)
{
    struct Case {
        const char *name;
        QString waiPan;
        QString want;
        QColor color;
    };
    const Case cases[] = {
        {"buying volume is red", "250", "2", st::kRise},
        {"none is green", "0", "0", st::kFall},
        {"a negative value shows its lots in green", "-250", "2", st::kFall},
        {"missing reads 0", QString(), "0", st::kFall},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        stockdetail::QuotePanelView panel(kPanelFrame);
        QJsonObject fields = fullQuote();
        fields.remove("WaiPan");
        if (!c.waiPan.isNull())
            fields.insert("WaiPan", c.waiPan);
        panel.configViewWithData(panelQuote(fields));
        EXPECT_EQ(panel.waiPai()->text(), c.want);
        EXPECT_EQ(panel.waiPai()->textColor(), c.color);
    }
}

TEST(QuotePanelViewCases, PricesAgainstPreviousClose)
{
    struct Case {
        const char *name;
        QString open;
        QColor color;
    };
    const Case cases[] = {
        {"open at the previous close is red", "16.67", st::kSystemRed},
        {"open above is red", "16.80", st::kSystemRed},
        {"open below is green", "16.50", st::kSystemGreen},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        stockdetail::QuotePanelView panel(kPanelFrame);
        QJsonObject fields = fullQuote();
        fields.insert("KaiPanJia", c.open);
        panel.configViewWithData(panelQuote(fields));
        EXPECT_EQ(panel.jinKai()->textColor(), c.color);
    }
}

TEST(QuotePanelViewCases, CardAndColumnsPlacedAt375By667)
{
    stockdetail::QuotePanelView panel(kPanelFrame);
    EXPECT_EQ(panel.backgroundView()->frame(), QRectF(37.5, 154, 300, 359));
    EXPECT_EQ(panel.closeButton()->frame(), QRectF(254, 0, 40, 40));
    const qreal g = (300 - 25 - 20) / 4.0;
    const qreal pitch = (359 - 60) / 10.0;
    EXPECT_NEAR(panel.titleLabels().at(2)->frame().y(), 60 + pitch, 0.01);
    EXPECT_NEAR(panel.liangBi()->frame().right(), 2 * g + 12.5, 0.01);
    EXPECT_NEAR(panel.junJia()->frame().right(), 4 * g + 12.5 + 20, 0.01);
    EXPECT_EQ(panel.junJia()->textAlignment(), Qt::AlignRight);
    EXPECT_EQ(panel.titleLabels().at(3)->textAlignment(), Qt::AlignLeft);
}

TEST(QuotePanelViewCases, CloseTakesThePanelOffItsSuperview)
{
    ui::View screen;
    screen.setFrame(kPanelFrame);
    screen.show();
    QPointer<stockdetail::QuotePanelView> panel = new stockdetail::QuotePanelView(kPanelFrame);
    panel->setHidden(true);
    panel->configViewWithData(panelQuote(fullQuote()));
    screen.addSubview(panel);
    panel->setHidden(false);
    ASSERT_TRUE(panel->isVisible());

    // The dimmed area outside the card takes the tap and does nothing.
    qmtest::tapAt(&screen, QPoint(10, 10));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isClosed());

    // Its state right after the tap's delivery, before the event loop runs again.
    qmtest::tapWithoutTurningTheLoop(panel->closeButton());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(panel->isClosed());
    EXPECT_EQ(panel->superview(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.isNull(); }, 1000)) << "deleted once the tap is over";
}

} // namespace
