// The A-share page's IPO button: its label counts today's IPOs (Beijing day) from the
// IPO calendar, fetched each time the page loads.
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Market/AShareMarketScreen.h"
#include "Classes/Market/IpoCalendarStore.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Label.h"
#include "tests/Classes/Market/MarketTestSupport.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/WorldLists.h"

#include <QTimeZone>

namespace {

const QDate kWednesday(2026, 12, 16);

QDateTime beijing(const QDate &day, int hour)
{
    return QDateTime(day, QTime(hour, 0), QTimeZone(8 * 3600));
}

class IpoLabelTest : public qmtest::MarketTest {
protected:
    void SetUp() override
    {
        MarketTest::SetUp();
        // The store is shared, so it is cleared here and again in TearDown; otherwise an earlier
        // test's answer could show before this test's request returns.
        market::IpoCalendarStore::resetShared();
        // Gateway and app clock are set to the same instant, Wednesday 10:00 Beijing, so both
        // sides see the same day.
        gateway().setNow(QDateTime(kWednesday, QTime(10, 0), QTimeZone(8 * 3600)));
        foundation::Clock::setNow(beijing(kWednesday, 10));
    }
    void TearDown() override
    {
        // The real clock is restored before the base teardown, in reverse order of SetUp.
        foundation::Clock::setNow(std::nullopt);
        market::IpoCalendarStore::resetShared();
        MarketTest::TearDown();
    }

    static ui::Label *label(market::AShareMarketScreen *page)
    {
        // The label is found by tag inside the calendar button; qobject_cast gives null if no view
        // has the tag or it is not a Label, which the test asserts against.
        return qobject_cast<ui::Label *>(
            page->stockCalendarButton()->viewWithTag(market::AShareMarketScreen::kIpoLabelTag));
    }

    int newStocksRequests()
    {
        // Counts /main/newStocks requests among all the gateway has received, so each page load
        // adds one.
        int n = 0;
        for (const gateway::Request &r : gateway().requests())
            n += r.path == QLatin1String("/main/newStocks") ? 1 : 0;
        return n;
    }
};

TEST_F(IpoLabelTest, CountsEveryIpoOfTodayWithTheDigitBoldWhite)
{
    auto *page = new market::AShareMarketScreen();
    show(page);
    ASSERT_NE(label(page), nullptr);
    // Before the first answer.
    EXPECT_EQ(label(page)->text(), "今日新股");
    ASSERT_TRUE(QTest::qWaitFor([&] { return label(page)->text() != "今日新股"; }, qmtest::kMarketWaitMs));
    // Wednesday has two IPOs; the day map keeps one, the label counts both.
    EXPECT_EQ(label(page)->text(), "今日2新股申购");
    const QList<ui::TextRange> ranges = label(page)->textRanges();
    // The first range colours all seven characters blue; the second overrides only the digit at
    // index 2 with bold white.
    ASSERT_EQ(ranges.size(), 2);
    EXPECT_EQ(ranges[0].start, 0);
    EXPECT_EQ(ranges[0].length, 7);
    EXPECT_EQ(ranges[0].color, QColor(90, 150, 255));
    EXPECT_EQ(ranges[1].start, 2);
    EXPECT_EQ(ranges[1].length, 1);
    EXPECT_EQ(ranges[1].color, QColor(Qt::white));
    ASSERT_TRUE(ranges[1].font.has_value());
    EXPECT_TRUE(ranges[1].font->bold());
    qmtest::saveScreenshot(page->stockCalendarButton(), "market_ipo_label");

    // Tuesday has none; the count shows at once from the last answer, then again.
    foundation::Clock::setNow(beijing(kWednesday.addDays(-1), 23));
    // Reloading shows Tuesday's count at once from the stored answer and clears the day map until
    // the second request's answer arrives, after which the count is unchanged.
    page->loadDataSource();
    EXPECT_EQ(label(page)->text(), "今日0新股申购");
    EXPECT_FALSE(market::IpoCalendarStore::shared().dictMapToDate().has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return newStocksRequests() == 2; }, qmtest::kMarketWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return market::IpoCalendarStore::shared().dictMapToDate().has_value(); },
                                qmtest::kMarketWaitMs));
    EXPECT_EQ(label(page)->text(), "今日0新股申购");
}

TEST_F(IpoLabelTest, FailedCalendarRequestLeavesTheLabel)
{
    // Every /main/newStocks request now fails with status 500.
    gateway().worldLists().setNewStocksFailStatus(500);
    auto *page = new market::AShareMarketScreen();
    show(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return newStocksRequests() == 1; }, qmtest::kMarketWaitMs));
    // The gateway answered the page's request before this one, which fails the same way.
    bool failed = false;
    qmtest::ScopedSubscription d = core::network::HttpClient::shareRequest()
                                 .getWithMethod(QStringLiteral("newStocks"), {})
                                 .subscribe([](const QJsonObject &) {}, [&](const reactive::Error &) { failed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed; }, qmtest::kMarketWaitMs));
    d.dispose();
    // The label keeps its text from before any answer, and the store still has no day map.
    EXPECT_EQ(label(page)->text(), "今日新股");
    EXPECT_FALSE(market::IpoCalendarStore::shared().dictMapToDate().has_value());
}

} // namespace
