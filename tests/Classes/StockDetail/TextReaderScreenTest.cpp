// The text reader against the gateway's compressed GB18030 files.
#include "Classes/StockDetail/TextReaderScreen.h"

#include "Classes/Core/BaseUI/NetworkLoadingView.h"
#include "Platform/Foundation/NetworkAccess.h"
#include "Platform/UI/NavigationItem.h"
#include "tests/support/ReaderTestSupport.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/DocumentRoutes.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using stockdetail_test::kCode;
using stockdetail_test::kLoadTimeoutMs;

class TextReaderScreenTest : public stockdetail_test::ReaderTest {
protected:
    void TearDown() override
    {
        stockdetail::TextReaderScreen::setDownloadTimeoutMs(10000);
        ReaderTest::TearDown();
    }

    static core::realtime::StockNewsRecord newsItem(const QString &context)
    {
        core::realtime::StockNewsRecord item;
        item.title = QStringLiteral("青禾电气<script>document.title='x'</script>");
        item.source = QStringLiteral("澄岳财经报");
        item.date = QStringLiteral("20250303103000");
        item.context = context;
        return item;
    }

    QPointer<stockdetail::TextReaderScreen> open(const QString &address, const core::realtime::StockNewsRecord &item)
    {
        auto *reader = new stockdetail::TextReaderScreen();
        reader->setLoadUrl(address);
        reader->setNewsModel(item);
        reader->setTitle(QStringLiteral("opener's title"));
        show(reader);
        return reader;
    }
};

TEST_F(TextReaderScreenTest, ShowsGzipAndZlibFilesAsTheirText)
{
    const gateway::Security &stock = *gateway().market().find(kCode);
    const gateway::TextFileKind kinds[] = {gateway::TextFileKind::Gzip, gateway::TextFileKind::Zlib};
    for (const gateway::TextFileKind kind : kinds) {
        SCOPED_TRACE(kind == gateway::TextFileKind::Gzip ? "gzip" : "zlib");
        const QString address = gateway::textFileAddress(gateway(), kind, kCode, 4);
        const auto reader = open(address, newsItem(address));
        EXPECT_EQ(reader->title(), QStringLiteral("新闻"));
        EXPECT_NE(reader->loadingView(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reader->pageHtml().isNull(); }, kLoadTimeoutMs));
        ASSERT_TRUE(reader->articleText().has_value());
        EXPECT_EQ(*reader->articleText(), gateway::newsText(stock, 4));
        EXPECT_TRUE(reader->pageHtml().contains(QStringLiteral("来源:澄岳财经报 2025-03-03 10:30")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return reader->loadingView() == nullptr; }, kLoadTimeoutMs));
    }
}

TEST_F(TextReaderScreenTest, PageShowsTheTitleAsTextAndTheArticle)
{
    const QString address = gateway::textFileAddress(gateway(), gateway::TextFileKind::Gzip, kCode, 1);
    const auto reader = open(address, newsItem(address));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader->loadingView() == nullptr; }, kLoadTimeoutMs));
    const auto heading = evaluate(reader->webView(), QStringLiteral("document.querySelector('h1').textContent"));
    ASSERT_TRUE(heading.has_value());
    EXPECT_EQ(heading->toString(), QStringLiteral("青禾电气<script>document.title='x'</script>"));
    const auto scripts = evaluate(reader->webView(), QStringLiteral("document.scripts.length"));
    ASSERT_TRUE(scripts.has_value());
    EXPECT_EQ(scripts->toInt(), 0);
    const auto body = evaluate(reader->webView(), QStringLiteral("document.querySelector('span').textContent"));
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(body->toString(), gateway::newsText(*gateway().market().find(kCode), 1));
    const auto origin = evaluate(reader->webView(), QStringLiteral("location.href"));
    ASSERT_TRUE(origin.has_value());
    EXPECT_FALSE(origin->toString().startsWith(QStringLiteral("http")));
    qmtest::saveScreenshot(&window(), "stockdetail-text-reader");
}

TEST_F(TextReaderScreenTest, UnreadableFilesLeaveTitleSourceAndTime)
{
    stockdetail::TextReaderScreen::setDownloadTimeoutMs(300);
    struct Case {
        const char *name;
        QString address;
        int delayMs;
    };
    const Case cases[] = {
        {"corrupt", gateway::textFileAddress(gateway(), gateway::TextFileKind::Corrupt, kCode, 0), 0},
        {"missing", gateway::textFileAddress(gateway(), gateway::TextFileKind::Missing, kCode, 0), 0},
        {"slower than the time-out", gateway::textFileAddress(gateway(), gateway::TextFileKind::Gzip, kCode, 2), 3000},
        {"no address", QString(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gateway::setDocumentDelay(gateway(), c.delayMs);
        core::realtime::StockNewsRecord item = newsItem(c.address);
        item.date = QStringLiteral("2025-03-03"); // not "yyyyMMddHHmmss": no time
        const auto reader = open(c.address, item);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reader->pageHtml().isNull(); }, kLoadTimeoutMs));
        EXPECT_FALSE(reader->articleText().has_value());
        EXPECT_TRUE(reader->pageHtml().contains(QStringLiteral("来源:澄岳财经报 </h5>")));
        EXPECT_TRUE(reader->pageHtml().contains(QStringLiteral("&lt;script&gt;")));
        EXPECT_TRUE(reader->pageHtml().endsWith(QStringLiteral("></span>")));
    }
    gateway::setDocumentDelay(gateway(), 0);
}

TEST_F(TextReaderScreenTest, ReaderThatIsGoneReceivesNothing)
{
    gateway::setDocumentDelay(gateway(), 300);
    const QString address = gateway::textFileAddress(gateway(), gateway::TextFileKind::Gzip, kCode, 3);
    const auto reader = open(address, newsItem(address));
    ASSERT_FALSE(reader.isNull());
    // Leaving the screen: the window drops its root, and the reader goes.
    window().setRootViewController(nullptr);
    flushDeletes();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.isNull(); }, kLoadTimeoutMs));
    // The download ends after the reader went: its reply is deleted and finds no reader.
    const auto asked = [&] {
        const auto log = gateway().requests();
        return std::any_of(log.cbegin(), log.cend(), [](const gateway::Request &r) { return r.path.endsWith("3.gz"); });
    };
    ASSERT_TRUE(QTest::qWaitFor(asked, kLoadTimeoutMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return foundation::NetworkAccess::manager()->findChildren<QNetworkReply *>().isEmpty(); }, kLoadTimeoutMs));
    QCoreApplication::sendPostedEvents();
}

} // namespace
