// The shared formatting helpers: adaptive font sizes, the shared date formatter,
// number getters on vendor arrays, solid images, text heights and word highlights.
#include "Classes/Core/BaseUI/DateFormatter.h"
#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/BaseWebScreen.h"
#include "Classes/Core/BaseUI/StringHeight.h"
#include "Classes/Core/BaseUI/UIImageColor.h"
#include "Classes/Core/BaseUI/HighLightKeyword.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Window.h"

#include <QFontMetricsF>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Fixed offsets have no daylight saving, so every expected wall time below is the same whatever
// day or host zone the test runs on.
const QTimeZone kBeijing(8 * 3600);
const QTimeZone kUtc(0);
// The quoted T and Z are matched as literal characters, so the trailing Z names no zone; the zone
// used comes from elsewhere.
const QString kServerStamp = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.sss'Z'");

// Every case starts from a formatter in a known zone, since the shared one keeps what
// its last user set.
class SharedFormatterTest : public ::testing::Test {
protected:
    // The C locale keeps AM/PM text independent of the host machine's language.
    void SetUp() override
    {
        core::baseui::DateFormatter &shared = core::baseui::DateFormatter::sharedDateFormatter();
        _savedZone = shared.timeZone();
        _savedLocale = shared.locale();
        shared.setTimeZone(kBeijing);
        shared.setLocale(QLocale::c());
    }
    // The saved zone and locale are put back so later suites see the shared formatter as it was
    // before this fixture changed it.
    void TearDown() override
    {
        core::baseui::DateFormatter::sharedDateFormatter().setTimeZone(_savedZone);
        core::baseui::DateFormatter::sharedDateFormatter().setLocale(_savedLocale);
    }

private:
    QTimeZone _savedZone;
    QLocale _savedLocale;
};

} // namespace

// The size is scaled by height / 667 and truncated. For example, 14 × 568 / 667 = 11.92 gives 11,
// and 14 × 736 / 667 = 15.45 gives 15. At the design height, 14 and 24 keep their size but 10
// drops to 9, so the exact single-precision result decides the outcome.
TEST(AdaptFont, SizesFollowTheScreenHeightInSinglePrecision)
{
    struct Case {
        const char *name;
        int size;
        double height;
        int want;
    };
    const Case cases[] = {
        {"14 on a 568 screen", 14, 568, 11},
        {"14 on the design screen", 14, 667, 14},
        {"14 on a 736 screen", 14, 736, 15},
        {"12 on 568 truncates 10.2", 12, 568, 10},
        {"18 on 736 truncates 19.86", 18, 736, 19},
        // 18/667 rounds down in single precision, so the design screen itself loses a point.
        {"18 on the design screen", 18, 667, 17},
        {"10 on the design screen", 10, 667, 9},
        {"24 on the design screen", 24, 667, 24},
        {"0 stays 0", 0, 667, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::baseui::adaptiveFontSize(c.size, c.height), c.want);
    }
}

TEST(AdaptFont, AppFontReadsTheWindowHeight)
{
    // With the 568-high window, 14 becomes 11. With the 736-high window, created after it while
    // both still exist, 14 becomes 15, so the newer window's height is the one read.
    ui::Window small(QSize(320, 568));
    EXPECT_EQ(core::baseui::adaptiveFont(14).pixelSize(), 11);
    EXPECT_FALSE(core::baseui::adaptiveFont(14).bold());
    EXPECT_TRUE(core::baseui::adaptiveBoldFont(14).bold());

    ui::Window large(QSize(414, 736));
    EXPECT_EQ(core::baseui::adaptiveBoldFont(14).pixelSize(), 15);
}

TEST_F(SharedFormatterTest, ServerStampsAreShownEightHoursLater)
{
    struct Case {
        const char *name;
        QString text;
        QString from;
        QString to;
        QTimeZone zone;
        QString want; // null: no text
    };
    // Output is always eight hours after the input, whatever zone the formatter holds: 16:30
    // becomes 00:30 the next day under both the Beijing and UTC zones, and a date with no time
    // becomes 08:00.
    const Case cases[] = {
        {"UTC stamp to a Beijing day", "2016-05-03T16:30:00.000Z", kServerStamp, "yyyy-MM-dd", kBeijing, "2016-05-04"},
        {"UTC stamp read in UTC", "2016-05-03T16:30:00.000Z", kServerStamp, "yyyy-MM-dd HH:mm", kUtc,
         "2016-05-04 00:30"},
        {"stamp with milliseconds", "2016-05-03T16:30:05.123Z", kServerStamp, "HH:mm:ss", kUtc, "00:30:05"},
        {"plain server time", "2016-05-03 09:15:00", "yyyy-MM-dd HH:mm:ss", "MM月dd日 HH:mm", kBeijing,
         "05月03日 17:15"},
        {"abutting digits", "20160503163000", "yyyyMMddHHmmss", "yyyy/MM/dd HH:mm", kUtc, "2016/05/04 00:30"},
        {"single-digit fields", "2016-5-3", "yyyy-MM-dd", "yyyy-MM-dd HH:mm", kUtc, "2016-05-03 08:00"},
        {"text that does not parse", "yesterday", kServerStamp, "yyyy-MM-dd", kUtc, QString()},
        {"day out of range", "2016-02-30 10:00:00", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", kUtc, QString()},
        {"trailing text", "2016-05-03 extra", "yyyy-MM-dd", "yyyy-MM-dd", kUtc, QString()},
        {"empty text", "", "yyyy-MM-dd", "yyyy-MM-dd", kUtc, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The zone is set per case because the formatter is shared and would otherwise keep the
        // previous case's zone.
        core::baseui::DateFormatter::sharedDateFormatter().setTimeZone(c.zone);
        const QString got = core::baseui::DateFormatter::formatStringWithDateString(c.text, c.from, c.to);
        EXPECT_EQ(got, c.want);
        // A failed parse must give a null QString, not just an empty one, which the EXPECT_EQ
        // above alone cannot tell apart.
        EXPECT_EQ(got.isNull(), c.want.isNull());
        // The formatter is left in the output format, whether the text parsed or not.
        EXPECT_EQ(core::baseui::DateFormatter::sharedDateFormatter().dateFormat(), c.to);
    }
}

// The same epoch second shows as 00:30 the next day in the Beijing zone and as 16:30 in UTC. A
// fraction of 59.9996 s is dropped, not rounded, and the C locale gives "PM".
TEST_F(SharedFormatterTest, TimeIntervalsFormatInTheFormattersZone)
{
    const double stamp = 1462293000; // 2016-05-03 16:30:00 UTC
    EXPECT_EQ(core::baseui::DateFormatter::formatStringWithTimeInterval(stamp, "yyyy-MM-dd HH:mm"), "2016-05-04 00:30");
    core::baseui::DateFormatter::sharedDateFormatter().setTimeZone(kUtc);
    EXPECT_EQ(core::baseui::DateFormatter::formatStringWithTimeInterval(stamp, "yyyyMMdd"), "20160503");
    // A fraction never rounds up into the next second.
    EXPECT_EQ(core::baseui::DateFormatter::formatStringWithTimeInterval(stamp + 59.9996, "HH:mm:ss"), "16:30:59");
    EXPECT_EQ(core::baseui::DateFormatter::formatStringWithTimeInterval(stamp, "h:mm a"), "4:30 PM");
}

TEST_F(SharedFormatterTest, DatesParseInTheFormattersZoneUnlessTheTextNamesOne)
{
    // With no zone in the text, 00:30 is read in the formatter's Beijing zone, which is 16:30 UTC
    // the day before and the same epoch second as the text that carries +0000.
    const auto beijing = core::baseui::DateFormatter::getDateFromString("2016-05-04 00:30", "yyyy-MM-dd HH:mm");
    ASSERT_TRUE(beijing.has_value());
    EXPECT_EQ(beijing->toSecsSinceEpoch(), 1462293000);

    const auto offset = core::baseui::DateFormatter::getDateFromString("2016-05-03 16:30 +0000", "yyyy-MM-dd HH:mm Z");
    ASSERT_TRUE(offset.has_value());
    EXPECT_EQ(offset->toSecsSinceEpoch(), 1462293000);

    // An hour of 24 and an empty format both fail; text with only a time takes the default date
    // named in the assert, in the formatter's zone.
    EXPECT_FALSE(core::baseui::DateFormatter::getDateFromString("24:00", "HH:mm").has_value());
    EXPECT_FALSE(core::baseui::DateFormatter::getDateFromString("2016-05-03", "").has_value());
    const auto timeOnly = core::baseui::DateFormatter::getDateFromString("10:30", "HH:mm");
    ASSERT_TRUE(timeOnly.has_value());
    EXPECT_EQ(timeOnly->toTimeZone(kBeijing).date(), QDate(2000, 1, 1));
}

// The zone set by one call carries into the next: epoch 0 reads 00:00 in UTC and 08:00 in Beijing.
TEST_F(SharedFormatterTest, ZoneSetByOneUserStaysForTheNext)
{
    core::baseui::DateFormatter::sharedDateFormatter().setTimeZone(kUtc);
    core::baseui::DateFormatter::sharedDateFormatter().setDateFormat("HH:mm");
    EXPECT_EQ(core::baseui::DateFormatter::formatStringWithTimeInterval(0, "HH:mm"), "00:00");
    core::baseui::DateFormatter::sharedDateFormatter().setTimeZone(kBeijing);
    EXPECT_EQ(core::baseui::DateFormatter::formatStringWithTimeInterval(0, "HH:mm"), "08:00");
}

// currentDateZeroWithFormat also moves the shared zone to the system zone, which is why the
// fixture restores the zone afterwards.
TEST_F(SharedFormatterTest, CurrentDateZeroIsTodaysStartInTheSystemZone)
{
    const QDateTime start = core::baseui::DateFormatter::currentDateZeroWithFormat("yyyy-MM-dd");
    const QTimeZone system = QTimeZone::systemTimeZone();
    ASSERT_TRUE(start.isValid());
    EXPECT_EQ(start, QDateTime::currentDateTimeUtc().toTimeZone(system).date().startOfDay(system));
    // The zone stays set on the shared formatter.
    EXPECT_EQ(core::baseui::DateFormatter::sharedDateFormatter().timeZone(), system);
}

// Null and invalid values are not today. Two days either way lies outside today for any zone
// offset under a day, so those checks hold at any hour.
TEST(DateFormatterCategory, IsCurrentDay)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_FALSE(core::baseui::DateFormatter::isCurrentDay(std::nullopt));
    EXPECT_FALSE(core::baseui::DateFormatter::isCurrentDay(QDateTime()));
    EXPECT_TRUE(core::baseui::DateFormatter::isCurrentDay(now));
    EXPECT_FALSE(core::baseui::DateFormatter::isCurrentDay(now.addDays(-2)));
    EXPECT_FALSE(core::baseui::DateFormatter::isCurrentDay(now.addDays(2)));
}

// A caller's own formatter is used and keeps the pattern afterwards, just as the shared one does.
TEST(DateFormatterCategory, AnyFormatterCanBeUsed)
{
    core::baseui::DateFormatter own;
    own.setTimeZone(kUtc);
    EXPECT_EQ(core::baseui::DateFormatter::dateStringFromFormatter(QDateTime::fromSecsSinceEpoch(0, kUtc), own, "yyyy"), "1970");
    EXPECT_EQ(own.dateFormat(), "yyyy");
}

TEST(ServerTime, StampsReadAsUtcAndShowInBeijingTime)
{
    struct Case {
        const char *name;
        QString stamp;
        QDateTime want; // invalid: the stamp does not parse
        QString format;
        QString text;   // null: no text
    };
    // Only the full stamp form parses, and it is read as UTC; the text is shown at +8, so 16:00
    // UTC on the year's last day already shows the next year.
    const Case cases[] = {
        {"afternoon stamp, next Beijing day", "2016-05-03T16:30:00.000Z", QDateTime({2016, 5, 3}, {16, 30}, kUtc),
         "yyyy-MM-dd HH:mm", "2016-05-04 00:30"},
        {"milliseconds kept", "2016-05-03T16:30:05.123Z", QDateTime({2016, 5, 3}, {16, 30, 5, 123}, kUtc), "HH:mm:ss",
         "00:30:05"},
        {"new year in Beijing", "2016-12-31T16:00:00.000Z", QDateTime({2016, 12, 31}, {16, 0}, kUtc), "yyyy/MM/dd",
         "2017/01/01"},
        {"morning stamp, same day", "2016-05-03T01:00:00.000Z", QDateTime({2016, 5, 3}, {1, 0}, kUtc), "MM月dd日",
         "05月03日"},
        {"words", "yesterday", {}, "yyyy-MM-dd", QString()},
        {"empty", "", {}, "yyyy-MM-dd", QString()},
        {"null", QString(), {}, "yyyy-MM-dd", QString()},
        {"plain server time is another form", "2016-05-03 16:30:00", {}, "yyyy-MM-dd", QString()},
        {"vendor digits are another form", "20160503163000", {}, "yyyy-MM-dd", QString()},
        {"day out of range", "2016-02-30T10:00:00.000Z", {}, "yyyy-MM-dd", QString()},
        {"trailing text", "2016-05-03T16:30:00.000Z!", {}, "yyyy-MM-dd", QString()},
    };
    core::baseui::DateFormatter &shared = core::baseui::DateFormatter::sharedDateFormatter();
    // A marker format, together with the recorded zone, would reveal any use of the shared
    // formatter by serverTime or serverTimeText.
    shared.setDateFormat(QStringLiteral("HH"));
    const QTimeZone sharedZone = shared.timeZone();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QDateTime> at = core::baseui::serverTime(c.stamp);
        // ASSERT rather than EXPECT, so a case that fails to parse stops before the value is
        // dereferenced.
        ASSERT_EQ(at.has_value(), c.want.isValid());
        if (at) {
            EXPECT_EQ(*at, c.want);
        }
        const QString text = core::baseui::serverTimeText(c.stamp, c.format);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(text.isNull(), c.text.isNull());
    }
    // The shared formatter is not used.
    EXPECT_EQ(shared.dateFormat(), QStringLiteral("HH"));
    EXPECT_EQ(shared.timeZone(), sharedZone);
}

// The text is read as a +8 wall time, so 09:15 becomes 01:15 UTC. Text that is missing the
// pattern's time fields, or is empty, gives nullopt.
TEST(ServerTime, BeijingWallTimesReadInBeijing)
{
    EXPECT_EQ(core::baseui::beijingTime("2016-05-03 09:15:00", "yyyy-MM-dd HH:mm:ss"), QDateTime({2016, 5, 3}, {1, 15}, kUtc));
    EXPECT_EQ(core::baseui::beijingTime("20160503091500", "yyyyMMddHHmmss"), QDateTime({2016, 5, 3}, {1, 15}, kUtc));
    EXPECT_EQ(core::baseui::beijingTime("2016-05-03", "yyyy-MM-dd HH:mm:ss"), std::nullopt);
    EXPECT_EQ(core::baseui::beijingTime("", "yyyy-MM-dd HH:mm:ss"), std::nullopt);
}

// Integer getters truncate toward zero, text gives its leading number, true counts as 1, and
// objects, arrays, null and out-of-range indexes give 0. 1e20 clamps to the qint64 maximum for
// integers while the double keeps it.
TEST(NumberGetter, ReadsNumbersByPositionSafely)
{
    const QJsonArray row = QJsonDocument::fromJson(
                               R"([1, 2.7, "12.5", null, "abc", true, " 42x", -3.9, 1e20, {"a": 1}, [5]])")
                               .array();
    struct Case {
        const char *name;
        int index;
        qint64 integer;
        double real;
    };
    const Case cases[] = {
        {"whole number", 0, 1, 1},
        {"fraction truncates", 1, 2, 2.7},
        {"numeric text", 2, 12, 12.5},
        {"null", 3, 0, 0},
        {"text that is no number", 4, 0, 0},
        {"bool", 5, 1, 1},
        {"leading number of a text", 6, 42, 42},
        {"negative fraction truncates toward zero", 7, -3, -3.9},
        {"beyond 64 bits stops at the limit", 8, std::numeric_limits<qint64>::max(), 1e20},
        {"object", 9, 0, 0},
        {"array", 10, 0, 0},
        {"negative index", -1, 0, 0},
        {"index equal to the count", int(row.size()), 0, 0},
        {"far beyond the end", 1000, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::baseui::getIntegerAtIndex(row, c.index), c.integer);
        EXPECT_EQ(core::baseui::getLongLongAtIndex(row, c.index), c.integer);
        EXPECT_DOUBLE_EQ(core::baseui::getDoubleAtIndex(row, c.index), c.real);
    }
}

// An invalid QVariant, a null pointer and a map all read as 0. 9.5 truncates to 9, and 2^40
// survives through the long getter; an empty list gives 0 rather than failing.
TEST(NumberGetter, VariantListsReadTheSameWay)
{
    const QVariantList row{QVariant(), QVariant::fromValue(nullptr), 7, 9.5, QStringLiteral("3.25"),
                           qint64(1) << 40, QVariantMap{{"a", 1}}};
    EXPECT_EQ(core::baseui::getIntegerAtIndex(row, 0), 0);
    EXPECT_EQ(core::baseui::getDoubleAtIndex(row, 1), 0);
    EXPECT_EQ(core::baseui::getIntegerAtIndex(row, 2), 7);
    EXPECT_EQ(core::baseui::getIntegerAtIndex(row, 3), 9);
    EXPECT_DOUBLE_EQ(core::baseui::getDoubleAtIndex(row, 4), 3.25);
    EXPECT_EQ(core::baseui::getLongLongAtIndex(row, 5), qint64(1) << 40);
    EXPECT_EQ(core::baseui::getIntegerAtIndex(row, 6), 0);
    EXPECT_EQ(core::baseui::getDoubleAtIndex(row, -1), 0);
    EXPECT_EQ(core::baseui::getDoubleAtIndex(row, int(row.size())), 0);
    EXPECT_EQ(core::baseui::getIntegerAtIndex(QVariantList(), 0), 0);
}

// Leading spaces are skipped and trailing letters ignored. The expected values are floats, so
// 9999.99 is compared at its nearest single-precision value.
TEST(NumberGetter, TextsReadTheirLeadingNumberInSinglePrecision)
{
    struct Case {
        const char *text;
        float value;
    };
    const Case cases[] = {{"12.5", 12.5f}, {" -3abc", -3.0f}, {"9999.99", 9999.99f}, {"abc", 0.0f}, {"", 0.0f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(core::baseui::floatValueOfText(QString::fromUtf8(c.text)), c.value);
    }
    EXPECT_EQ(core::baseui::floatValueOfText(QString()), 0.0f);
}

// imageWithColor yields a single pixel; createImageWithColor fills the whole requested size, and a
// zero width gives a null image.
TEST(UIImageColor, SolidImages)
{
    const ui::Image dot = core::baseui::imageWithColor(QColor(40, 40, 40));
    ASSERT_FALSE(dot.isNull());
    EXPECT_EQ(dot.toImage().size(), QSize(1, 1));
    EXPECT_EQ(dot.toImage().pixelColor(0, 0), QColor(40, 40, 40));

    const ui::Image block = core::baseui::createImageWithColor(QColor(255, 0, 0), QSizeF(3, 2));
    EXPECT_EQ(block.size(), QSizeF(3, 2));
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            EXPECT_EQ(block.toImage().pixelColor(x, y), QColor(255, 0, 0));
    EXPECT_TRUE(core::baseui::createImageWithColor(Qt::red, QSizeF(0, 5)).isNull());
}

TEST(StringHeight, WrapsWithinTheWidthLessItsMargin)
{
    const QString text = QStringLiteral("涨停 板块 今日 领涨 个股");
    const QFont font = ui::Font::systemFontOfSize(14);
    const qreal oneLine = QFontMetricsF(font).horizontalAdvance(text);
    // 6 is the height for no text at all; any line of text must add to it.
    EXPECT_FLOAT_EQ(core::baseui::heightForString(QString(), 14, 200), 6);
    const float wide = core::baseui::heightForString(text, 14, float(oneLine + 20));
    // Within 16 points of the text's width it no longer fits on one line.
    const float narrow = core::baseui::heightForString(text, 14, float(oneLine + 10));
    EXPECT_GT(wide, 6);
    EXPECT_GT(narrow, wide);
}

// Words apply in list order, each wrapping every occurrence in the text as changed by the words
// before it. That is why AB takes the front of ABC so ABC no longer matches, why "color" is found
// inside the inserted style, and why "<b>" is matched in its escaped form while the real tag stays
// untouched.
TEST(Highlighted, WrapsEachWordInListOrder)
{
    const QString span = QStringLiteral("<span size='4' style='background-color:#ff0'>%1</span>");
    struct Case {
        const char *name;
        QStringList words;
        QString text;
        QString want;
    };
    const Case cases[] = {
        {"no words", {}, "ABC", "ABC"},
        {"every occurrence", {"600000"}, "600000 and 600000", span.arg("600000") + " and " + span.arg("600000")},
        {"an earlier word wins over a longer later one", {"AB", "ABC"}, "ABC", span.arg("AB") + "C"},
        {"case-sensitive", {"ab"}, "AB", "AB"},
        {"empty word is skipped", {"", "B"}, "AB", "A" + span.arg("B")},
        {"later word inside the inserted markup", {"AB", "color"}, "AB",
         "<span size='4' style='background-" + span.arg("color") + ":#ff0'>AB</span>"},
        {"a word with markup is matched and inserted as text", {"<b>"}, "x &lt;b&gt; <b>y</b>",
         "x " + span.arg("&lt;b&gt;") + " <b>y</b>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::baseui::BaseWebScreen::highlighted(c.words, c.text), c.want);
    }
}

// The keyword is wrapped in double quotes, with double quotes, newlines and backslashes escaped
// while single quotes stay. U+2028 is escaped as well, since JavaScript treats it as a line
// terminator.
TEST(HighlightKeyword, KeywordBecomesAQuotedScriptString)
{
    EXPECT_EQ(core::baseui::javaScriptStringLiteral("青禾电气"), "\"青禾电气\"");
    EXPECT_EQ(core::baseui::javaScriptStringLiteral("it's \"x\"\n\\"), R"("it's \"x\"\n\\")");
    EXPECT_EQ(core::baseui::javaScriptStringLiteral(QString(QChar(0x2028))), R"("\u2028")");
}
