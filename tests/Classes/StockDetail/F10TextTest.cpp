// The number and date texts of the F10 pages.
#include "Classes/StockDetail/F10Text.h"

#include <gtest/gtest.h>

namespace {

struct AmountCase {
    const char *name;
    QString value;
    QString unit;
    QString text;
    std::optional<QColor> color;
};

TEST(F10Text, StatementAmountsKeepTheirUnitUntilTheTextGetsLong)
{
    const AmountCase cases[] = {
        {"yuan, seven characters", "9999.99", "元", "9999.99元", stockdetail::f10::kWhite},
        {"yuan, eight characters", "10000", "元", "1.00万", stockdetail::f10::kWhite},
        {"yuan, the minus sign counts", "-1000", "元", "-0.10万", stockdetail::f10::kFallGreen},
        {"yuan, short negative", "-999.5", "元", "-999.50元", stockdetail::f10::kFallGreen},
        {"ten-thousands, long", "123456", "万元", "12.35亿", stockdetail::f10::kWhite},
        {"ten-thousands, short", "12.5", "万元", "12.50万", stockdetail::f10::kWhite},
        {"no unit counts as ten-thousands", "12.5", QString(), "12.50万", stockdetail::f10::kWhite},
        {"not a number reads 0", "n/a", "元", "0.00元", stockdetail::f10::kWhite},
        {"missing", QString(), "元", "--", std::nullopt},
    };
    for (const AmountCase &c : cases) {
        SCOPED_TRACE(c.name);
        const stockdetail::f10::F10Figure figure = stockdetail::f10::statementAmount(c.value, c.unit);
        EXPECT_EQ(figure.text, c.text);
        EXPECT_EQ(figure.color, c.color);
    }
}

TEST(F10Text, PlainNumbersAreTwoDecimalsGreenBelowZero)
{
    const AmountCase cases[] = {
        {"positive", "0.3456", {}, "0.35", stockdetail::f10::kWhite},
        {"zero", "0", {}, "0.00", stockdetail::f10::kWhite},
        {"negative", "-0.2", {}, "-0.20", stockdetail::f10::kFallGreen},
        {"missing", QString(), {}, "--", std::nullopt},
    };
    for (const AmountCase &c : cases) {
        SCOPED_TRACE(c.name);
        const stockdetail::f10::F10Figure figure = stockdetail::f10::plainNumber(c.value);
        EXPECT_EQ(figure.text, c.text);
        EXPECT_EQ(figure.color, c.color);
    }
}

struct TextCase {
    const char *name;
    QString value;
    QString text;
};

TEST(F10Text, TenThousandsAmountsWithASuffix)
{
    struct Case {
        const char *name;
        QString value;
        QString suffix;
        QString text;
    };
    const Case cases[] = {
        {"short", "9999.99", "", "9999.99万"},
        {"long", "12345", "", "1.23亿"},
        {"the minus sign counts", "-1000", "", "-0.10亿"},
        {"revenue", "123400", "", "12.34亿"},
        {"shares held", "1234.5", "股", "1234.50万股"},
        {"many shares held", "23456", "股", "2.35亿股"},
        {"zero", "0", "股", "--"},
        {"missing", QString(), "", "--"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stockdetail::f10::tenThousandsAmount(c.value, c.suffix), c.text);
    }
}

TEST(F10Text, PlanPeriodsNameTheHalfYears)
{
    const TextCase cases[] = {
        {"December", "2015-12-31 00:00:00", "2015末"},
        {"June", "2015-06-30 00:00:00", "2015中"},
        {"March", "2015-03-31 00:00:00", "2015-03"},
        {"missing", QString(), "--"},
        {"not a date", "soon", ""},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stockdetail::f10::planPeriod(c.value), c.text);
    }
}

TEST(F10Text, ShareCountsChangesAndPercentages)
{
    const TextCase counts[] = {
        {"short", "9999.99", "9999.99万股"},
        {"long", "10000", "1.00亿股"},
        {"missing", QString(), "0.00万股"},
        {"not a number", "n/a", "0.00万股"},
    };
    for (const TextCase &c : counts) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stockdetail::f10::shareCount(c.value), c.text);
    }
    const TextCase changes[] = {
        {"zero as it came", "0", "0"},
        {"a word as it came", "不变", "不变"},
        {"missing as it came", QString(), QString()},
        {"long", "12000", "1.20亿"},
        {"short", "350", "350.00万"},
        {"a cut", "-350", "-350.00万"},
    };
    for (const TextCase &c : changes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stockdetail::f10::holdingChange(c.value), c.text);
    }
    EXPECT_EQ(stockdetail::f10::percent("35.5"), "35.50%");
    EXPECT_EQ(stockdetail::f10::percent(QString()), "0.00%");
}

TEST(F10Text, ReportDatesAndTheExDateWithoutALeadingZero)
{
    EXPECT_EQ(stockdetail::f10::reportDate("2016-05-05 00:00:00"), "2016-05-05");
    EXPECT_EQ(stockdetail::f10::reportDate("2016-05-05 00:00:00", "yyyy-MM-d"), "2016-05-5");
    EXPECT_EQ(stockdetail::f10::reportDate("2016-05-15 00:00:00", "yyyy-MM-d"), "2016-05-15");
    EXPECT_TRUE(stockdetail::f10::reportDate(QString()).isEmpty());
}

} // namespace
