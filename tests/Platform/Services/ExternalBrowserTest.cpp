// The "open in browser" layer: only web addresses leave the app.
#include "Platform/Services/ExternalBrowser.h"

#include <gtest/gtest.h>

namespace {

class ExternalBrowserTest : public ::testing::Test {
protected:
    // Before each test, reset is expected to leave openedUrls empty; the opener is then replaced
    // with a lambda that records each URL and returns opens.
    void SetUp() override
    {
        services::ExternalBrowser::reset();
        services::ExternalBrowser::setOpener([this](const QUrl &url) {
            handed.append(url);
            return opens;
        });
    }
    void TearDown() override { services::ExternalBrowser::reset(); }

    QList<QUrl> handed;
    bool opens = true;
};

TEST_F(ExternalBrowserTest, OnlyWebAddressesAreHandedToTheBrowser)
{
    struct Case {
        const char *name;
        QString address;
        bool opened;
    };
    // Only http and https, whatever their case, are expected to reach the opener; every other
    // scheme, or none, is refused before it.
    const Case cases[] = {
        {"http", "http://www.example.com.cn", true},
        {"https with a path", "https://ir.example.com/about?id=1", true},
        {"upper-case scheme", "HTTP://www.example.com", true},
        {"a local file", "file:///etc/passwd", false},
        {"script", "javascript:alert(1)", false},
        {"another program", "mailto:ir@example.com", false},
        {"no scheme", "www.example.com", false},
        {"empty", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        handed.clear();
        EXPECT_EQ(services::ExternalBrowser::openUrl(QUrl(c.address)), c.opened);
        EXPECT_EQ(handed.size(), c.opened ? 1 : 0);
    }
    // The three accepted cases are recorded in the order they were opened.
    EXPECT_EQ(services::ExternalBrowser::openedUrls().size(), 3);
    EXPECT_EQ(services::ExternalBrowser::openedUrls().first(), QUrl("http://www.example.com.cn"));
}

TEST_F(ExternalBrowserTest, AddressTheBrowserRefusedIsNotRecorded)
{
    // The opener is still handed the URL but refuses it, so openUrl returns false and nothing is
    // recorded.
    opens = false;
    EXPECT_FALSE(services::ExternalBrowser::openUrl(QUrl("https://www.example.com")));
    EXPECT_EQ(handed.size(), 1);
    EXPECT_TRUE(services::ExternalBrowser::openedUrls().isEmpty());
}

} // namespace
