// The text reader against the gateway's compressed GB18030 files.
#include "Classes/StockDetail/TextReaderScreen.h"

#include "Classes/Core/BaseUI/NetworkLoadingView.h"
#include "Platform/Foundation/NetworkAccess.h"
#include "Platform/Foundation/TestHooks.h"
#include "Platform/UI/NavigationItem.h"
#include "tests/support/LoggedMessages.h"
#include "tests/support/ReaderTestSupport.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Waits.h"
#include "tools/gateway/DocumentRoutes.h"
#include "tools/gateway/Gateway.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using stockdetail_test::kCode;
using stockdetail_test::newsItemAt;

class TextReaderScreenTest : public stockdetail_test::ReaderTest {
protected:
    // Files under /txt/news/endless/ come without end, slowly: all that comes while a test
    // waits stays far below the reader's byte bound.
    static constexpr int kSlowChunkBytes = 1000;
    static constexpr int kSlowChunkMs = 40;
    void serveEndlessSlowBodies()
    {
        static_assert(qint64(qmtest::kPageLoadWaitMs) / kSlowChunkMs * kSlowChunkBytes
                      < stockdetail::TextReaderScreen::kMaxFileBytes / 4);
        gateway::HostileBody endlessAndSlow;
        endlessAndSlow.contentType = "application/octet-stream";
        endlessAndSlow.chunkBytes = kSlowChunkBytes;
        endlessAndSlow.chunkIntervalMs = kSlowChunkMs;
        gateway().setHostileBody(QStringLiteral("/txt/news/endless/"), endlessAndSlow);
    }

    void TearDown() override
    {
        gateway().clearHostileBodies();
        ReaderTest::TearDown();
    }

    static core::realtime::StockNewsRecord newsItem(const QString &context)
    {
        return newsItemAt(context, QStringLiteral("青禾电气<script>document.title='x'</script>"));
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reader->pageHtml().isNull(); }, qmtest::kPageLoadWaitMs));
        ASSERT_TRUE(reader->articleText().has_value());
        EXPECT_EQ(*reader->articleText(), gateway::newsText(stock, 4));
        EXPECT_TRUE(reader->pageHtml().contains(QStringLiteral("来源:澄岳财经报 2025-03-03 10:30")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return reader->loadingView() == nullptr; }, qmtest::kPageLoadWaitMs));
    }
}

TEST_F(TextReaderScreenTest, PageShowsTheTitleAsTextAndTheArticle)
{
    const QString address = gateway::textFileAddress(gateway(), gateway::TextFileKind::Gzip, kCode, 1);
    const auto reader = open(address, newsItem(address));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader->loadingView() == nullptr; }, qmtest::kPageLoadWaitMs));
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
    foundation::TestHooks::setTimeBound(foundation::TestHooks::kTextFileIdleTime, std::chrono::milliseconds(300));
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reader->pageHtml().isNull(); }, qmtest::kPageLoadWaitMs));
        EXPECT_FALSE(reader->articleText().has_value());
        EXPECT_TRUE(reader->pageHtml().contains(QStringLiteral("来源:澄岳财经报 </h5>")));
        EXPECT_TRUE(reader->pageHtml().contains(QStringLiteral("&lt;script&gt;")));
        EXPECT_TRUE(reader->pageHtml().endsWith(QStringLiteral("></span>")));
    }
    gateway::setDocumentDelay(gateway(), 0);
}

// A gzip file of `size` bytes or a little more that inflates to well under the inflated
// bound and decodes: GB18030 characters drawn at random hardly compress.
QByteArray heavyTextFile(qint64 size)
{
    QRandomGenerator random(54);
    QByteArray text;
    QByteArray file;
    // About five compressed bytes for six: half again as much text is ample.
    for (qint64 want = size * 3 / 2; file.size() < size; want += size / 2) {
        while (text.size() < want) {
            text.append(char(0xb0 + random.bounded(0x48)));
            text.append(char(0xa1 + random.bounded(0x5e)));
        }
        file = gateway::deflateBytes(text, true);
    }
    return file;
}

// The download is bounded however its bytes come: a file past the byte bound sent whole
// in one write (all in before Qt first reports progress) or trickled (passing the bound
// while it runs), and a body that never ends, slowly, past the time bound. Each ends as
// an unreadable file does: title, source and time alone, and by its own bound alone: the
// heavy file's time bound is far past this test's wait, and the slow body sends in that
// wait a fraction of the byte bound.
TEST_F(TextReaderScreenTest, ADownloadPastItsByteOrTimeBoundLeavesTitleSourceAndTime)
{
    const QByteArray heavy = heavyTextFile(stockdetail::TextReaderScreen::kMaxFileBytes + 1);
    constexpr int kTrickleBytes = 512 * 1024;
    constexpr int kTrickleMs = 2;
    serveEndlessSlowBodies();
    const QString pastBytes =
        QStringLiteral("text file given up: over %1 bytes").arg(stockdetail::TextReaderScreen::kMaxFileBytes);
    const struct {
        const char *name;
        int trickleBytes; // the heavy file's pace; -1: the endless body
        std::chrono::milliseconds timeBound;
        QString given;
    } kCases[] = {
        {"past the byte bound, in one write", gateway::Gateway::kWholeReply, std::chrono::minutes(10), pastBytes},
        {"past the byte bound, trickled", kTrickleBytes, std::chrono::minutes(10), pastBytes},
        {"endless and slow, past the time bound", -1, std::chrono::milliseconds(500),
         QStringLiteral("text file given up: still running after 500 ms")},
    };
    int n = 0;
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        foundation::TestHooks::setTimeBound(foundation::TestHooks::kTextFileTime, c.timeBound);
        const qmtest::LoggedMessages log("qm.stockdetail.txtreader");
        QString path = QStringLiteral("/txt/news/endless/%1.gz").arg(++n);
        if (c.trickleBytes >= 0) {
            path = QStringLiteral("/txt/news/%1/heavy%2.gz").arg(kCode).arg(n);
            gateway().setNextReply(path, 200, "application/octet-stream", heavy, c.trickleBytes, kTrickleMs);
        }
        const QString address = gateway().baseUrl() + path;
        const auto reader = open(address, newsItem(address));
        ASSERT_TRUE(QTest::qWaitFor([&] { return reader && !reader->pageHtml().isNull(); }, qmtest::kPageLoadWaitMs));
        EXPECT_FALSE(reader->articleText().has_value());
        EXPECT_TRUE(reader->pageHtml().endsWith(QStringLiteral("></span>")));
        EXPECT_TRUE(log.lines().contains(c.given)) << log.text().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return reader && reader->loadingView() == nullptr; }, qmtest::kPageLoadWaitMs));
        window().setRootViewController(nullptr);
        flushDeletes();
    }
}

// A reader that goes while its file still comes closes the connection: the body would otherwise
// be read on to the reader's bounds with nobody to show it.
TEST_F(TextReaderScreenTest, AReaderThatGoesClosesItsDownload)
{
    // Both bounds far past this test's wait; the slow body sends a fraction of the byte bound in it.
    foundation::TestHooks::setTimeBound(foundation::TestHooks::kTextFileTime, std::chrono::minutes(10));
    serveEndlessSlowBodies();
    const QString address = gateway().baseUrl() + QStringLiteral("/txt/news/endless/gone.gz");
    const auto reader = open(address, newsItem(address));
    // The body is coming.
    const qint64 sent = gateway().hostileBytesSent();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return gateway().hostileStreamCount() == 1 && gateway().hostileBytesSent() > sent + kSlowChunkBytes; },
        qmtest::kPageLoadWaitMs));
    ASSERT_TRUE(reader && reader->pageHtml().isNull());

    window().setRootViewController(nullptr);
    flushDeletes();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.isNull(); }, qmtest::kPageLoadWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return gateway().hostileStreamCount() == 0; }, qmtest::kPageLoadWaitMs))
        << "the connection still open after " << qmtest::kPageLoadWaitMs << " ms";
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return foundation::NetworkAccess::manager()->findChildren<QNetworkReply *>().isEmpty(); }, qmtest::kPageLoadWaitMs));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.isNull(); }, qmtest::kPageLoadWaitMs));
    // The download ends after the reader went: its reply is deleted and finds no reader.
    const auto asked = [&] {
        const auto log = gateway().requests();
        return std::any_of(log.cbegin(), log.cend(), [](const gateway::Request &r) { return r.path.endsWith("3.gz"); });
    };
    ASSERT_TRUE(QTest::qWaitFor(asked, qmtest::kPageLoadWaitMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return foundation::NetworkAccess::manager()->findChildren<QNetworkReply *>().isEmpty(); }, qmtest::kPageLoadWaitMs));
    QCoreApplication::sendPostedEvents();
}

} // namespace
