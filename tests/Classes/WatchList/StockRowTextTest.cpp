// What a watch-list row and an index tile show for a quote.
#include "Classes/WatchList/StockRowText.h"

#include <gtest/gtest.h>

namespace {

using namespace watchlist::row_text;

// Every case uses the same record, SH600000 priced at 12.346, so only the change text and the
// suspended flag vary. The shown price is rounded to two places, so 12.346 is shown as 12.35.
TEST(StockRowText, ChangeSignColourAndSuspension)
{
    struct Case {
        const char *change;
        bool suspended;
        const char *price;
        const char *shownChange;
        QColor colour;
    };
    const Case cases[] = {
        {"0", false, "12.35", "0.00%", kFlat},
        {"-1.234", false, "12.35", "-1.23%", kFall},
        {"2.5", false, "12.35", "+2.50%", kRise},
        {"", false, "12.35", "0.00%", kFlat},
        {"3", true, "--", "停牌", kFlat},
        {"-3", true, "--", "停牌", kFlat},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.change) + (c.suspended ? " suspended" : ""));
        core::realtime::StockQuoteRecord record;
        record.setObj("SH600000");
        record.setZhongWenJianCheng("青禾");
        record.setZuiXinJia("12.346");
        record.setZhangFu(c.change);
        record.setShiFouTingPai(c.suspended);
        const StockRowTexts r = row(record);
        EXPECT_EQ(r.name, "青禾");
        EXPECT_EQ(r.code, "600000");
        EXPECT_EQ(r.price, c.price);
        EXPECT_EQ(r.change, c.shownChange);
        EXPECT_EQ(r.colour, c.colour);
    }
}

TEST(StockRowText, ShownCodeCutsTheMarketPrefix)
{
    EXPECT_EQ(shownCode("SH600000"), "600000");
    EXPECT_EQ(shownCode("SZ000001"), "000001");
    EXPECT_EQ(shownCode("HKHSI"), "HKHSI");
    // The cut comes after the first "SH" found anywhere in the code. "SZ" is also cut, as the line
    // above shows, and a code with neither prefix, such as "HKHSI", is kept whole.
    EXPECT_EQ(shownCode("XSHA1"), "A1") << "after the first SH anywhere";
    EXPECT_EQ(shownCode(""), "");
}

TEST(StockRowText, TileFollowsTheChangeInPoints)
{
    struct Case {
        const char *code;
        const char *zhangDie;
        const char *zhangFu;
        const char *name;
        const char *change;
        QColor colour;
    };
    // Unlike the row, the tile shows a zero change as rising with "+0.00%". The colour goes by the
    // zhangDie points: "-5.1" falls. A code with no known short name, here SZ399001, gets an empty
    // name.
    const Case cases[] = {
        {"SH000001", "0", "0", "上证", "+0.00%", kRise},
        {"SZ399006", "-5.1", "-0.25", "创业", "-0.25%", kFall},
        {"SH000300", "3", "0.1", "沪深300", "+0.10%", kRise},
        {"SZ399001", "1", "0.5", "", "+0.50%", kRise},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        core::realtime::CodeQuoteRecord element;
        element.Obj = c.code;
        element.Data.setZuiXinJia("3001.456");
        element.Data.setZhangDie(c.zhangDie);
        element.Data.setZhangFu(c.zhangFu);
        const WatchIndexTileTexts t = tile(element);
        EXPECT_EQ(t.shortName, c.name);
        EXPECT_EQ(t.value, "3001.46");
        EXPECT_EQ(t.change, c.change);
        EXPECT_EQ(t.colour, c.colour);
    }
}

} // namespace
