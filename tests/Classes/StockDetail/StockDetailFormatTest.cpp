// Number texts of the quote header and panel.
#include "Classes/StockDetail/StockDetailFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(StockDetailFormat, NumberTextsOfQuoteFields)
{
    struct Case {
        const char *name;
        QString (*format)(const QString &);
        QString field;
        QString want;
    };
    const Case cases[] = {
        {"price with two decimals", stockdetail::quotePriceText, "12.345", "12.35"},
        {"missing price reads 0", stockdetail::quotePriceText, QString(), "0.00"},
        {"text with trailing letters keeps its number", stockdetail::quotePriceText, "9.5abc", "9.50"},
        {"percent", stockdetail::quotePercentText, "2.1", "2.10%"},
        {"missing percent", stockdetail::quotePercentText, QString(), "0.00%"},
        {"market value in 万 to 亿", stockdetail::tenThousandsText, "123456", "12.35亿"},
        {"total value in 万 to 亿", stockdetail::tenThousandsText, "1234567", "123.5亿"},
        {"share count below 1万 万", stockdetail::tenThousandsText, "5", "5.00万"},
        {"decimals of a 万 field are dropped", stockdetail::tenThousandsText, "123456.78", "12.35亿"},
        {"missing 万 field", stockdetail::tenThousandsText, QString(), "0"},
        {"shares to lots", stockdetail::lotsText, "123456789", "123.5万"},
        {"fewer than a lot", stockdetail::lotsText, "99", "0"},
        {"turnover in yuan", stockdetail::quoteLargeNumberText, "123456789", "1.23亿"},
        {"outer volume positive", stockdetail::signedLotsText, "250", "2"},
        {"outer volume zero", stockdetail::signedLotsText, "0", "0"},
        {"outer volume negative shows its magnitude", stockdetail::signedLotsText, "-250", "2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.format(c.field), c.want);
    }
}

TEST(StockDetailFormat, HugeTenThousandsFieldStaysPositive)
{
    EXPECT_FALSE(stockdetail::tenThousandsText(QStringLiteral("9223372036854775807")).startsWith(u'-'));
    EXPECT_TRUE(stockdetail::tenThousandsText(QStringLiteral("-9223372036854775807")).startsWith(u'-'));
}

} // namespace
