// The app's readers of outside bytes against a hostile server: endless, huge and slow
// bodies, an endless market-data message, a picture and a news text file that never end, a page of 1 x 14,400
// points and a document of 5,000 pages. For each case: the process's peak resident memory
// while it ran (next to the goal of 250 MB), what the screen or reader ended in, that the
// memory came back once the case was over, and that a normal request works right after.
//
// The figures are printed as a table, not asserted: memory is measured, not timed-tested
// (a sanitized build doubles it). What is asserted is the end state and the recovery.
#include "Classes/Account/LoginFlow.h"
#include "Classes/Core/Network/RequestQueue.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/Core/Shell/AppKeys.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/StockDetail/DocumentReaderScreen.h"
#include "Classes/StockDetail/PdfPagesView.h"
#include "Classes/StockDetail/TextReaderScreen.h"
#include "Platform/Foundation/TestHooks.h"
#include "Platform/Services/ReconnectingWebSocket.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Web/WebView.h"
#include "tests/support/AppServicesScope.h"
#include "tests/support/LoggedMessages.h"
#include "tests/support/MarketClientTest.h"
#include "tests/support/PdfViewAccess.h"
#include "tests/support/ReaderTestSupport.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/AccountRoutes.h"
#include "tools/gateway/DocumentRoutes.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

using stockdetail_test::kCode;

constexpr qint64 kGoalMb = 250;
constexpr qint64 kKbPerMb = 1024;
constexpr qint64 kFiftyMb = 50LL * 1024 * 1024;
// Memory counts as given back when resident memory is within this of where the case began.
constexpr qint64 kGivenBackSlackMb = 32;
constexpr int kGiveBackMs = 30000;
constexpr int kCaseTimeoutMs = 60000;
const QString kHostilePath = QStringLiteral("/hostile/");
// Under the text files' fragment, so that the app takes it for one.
const QString kHostileTextPath = QStringLiteral("/txt/news/hostile/");

// A value of /proc/self/status in kB ("VmRSS", "VmHWM").
qint64 statusKb(const char *field)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Starts a new peak: writing 5 to clear_refs resets VmHWM to the current resident size.
void resetPeak()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

QByteArray smallPng()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct Outcome {
    QString state;       // what the screen or reader ended in
    bool worksAfter = false;
};

class HostileServerTest : public stockdetail_test::ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        qmtest::useLongSocketWatchdog();
        core::realtime::MarketDataStore::resetShareManager();
    }

    void TearDown() override
    {
        core::realtime::MarketDataStore::resetShareManager();
        core::realtime::MarketDataStore::setTimings({});
        ui::Application::sharedApplication().setState(ui::Application::State::Inactive);
        ReaderTest::TearDown();
    }

    // Runs one case, measures it and prints its row of the table.
    void measure(const char *name, const std::function<Outcome()> &run)
    {
        const qint64 beforeKb = statusKb("VmRSS");
        resetPeak();
        const Outcome outcome = run();
        flushDeletes();
        const qint64 peakKb = statusKb("VmHWM");
        QElapsedTimer backTimer;
        backTimer.start();
        const bool givenBack = QTest::qWaitFor(
            [&] { return statusKb("VmRSS") <= beforeKb + kGivenBackSlackMb * kKbPerMb; }, kGiveBackMs);
        const qint64 afterKb = statusKb("VmRSS");
        std::printf("| %s | %lld | %lld | %lld | %s | %lld | %s | %s |\n", name, kGoalMb, beforeKb / kKbPerMb,
                    peakKb / kKbPerMb, peakKb / kKbPerMb <= kGoalMb ? "yes" : "NO", afterKb / kKbPerMb,
                    givenBack ? qPrintable(QStringLiteral("yes, %1 ms").arg(backTimer.elapsed())) : "NO",
                    qPrintable(outcome.state + (outcome.worksAfter ? QStringLiteral("; next request works")
                                                                   : QStringLiteral("; next request FAILS"))));
        std::fflush(stdout);
        EXPECT_TRUE(outcome.worksAfter) << name;
    }

    QString hostileAddress(const QString &name) const { return _gatewayBase + kHostilePath + name; }

    void setHostile(const QString &name, const gateway::HostileBody &body)
    {
        _gatewayBase = gateway().baseUrl();
        gateway().setHostileBody(kHostilePath + name, body);
    }

    // One GET through a request queue of the app: its result.
    struct QueueResult {
        bool done = false;
        bool ok = false;
        reactive::Error error;
    };
    QueueResult get(core::network::RequestQueue &queue, const QString &address)
    {
        QueueResult result;
        queue.enqueue(QNetworkRequest(QUrl(address)), "GET", QByteArray(),
                      [&](bool ok, const QJsonObject &, const reactive::Error &error) {
                          result = {true, ok, error};
                      });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.done; }, kCaseTimeoutMs));
        return result;
    }

    // A normal API request through a fresh queue succeeds.
    bool apiWorks()
    {
        gateway().setNextReply(QStringLiteral("/normal/api"), 200, "application/json", R"({"message":"ok"})");
        core::network::RequestQueue queue(nullptr);
        return get(queue, gateway().baseUrl() + QStringLiteral("/normal/api")).ok;
    }

    Outcome apiCase(const QString &name, const gateway::HostileBody &body,
                    std::chrono::milliseconds timeout = core::network::RequestQueue::kTimeout)
    {
        setHostile(name, body);
        core::network::RequestQueue queue(nullptr);
        queue.setTimeout(timeout);
        const QueueResult result = get(queue, hostileAddress(name));
        gateway().clearHostileBodies();
        return {result.ok ? QStringLiteral("SUCCESS (wrong)")
                          : QStringLiteral("failure \"%1\"").arg(result.error.message),
                apiWorks()};
    }

    // Opens the document reader on `address` and waits until it has either shown a
    // document or ended its loading.
    QPointer<stockdetail::DocumentReaderScreen> openReader(
        const QString &address, std::chrono::milliseconds checkTime = stockdetail::PdfCheckRun::kStepCpuTime)
    {
        auto *reader = new stockdetail::DocumentReaderScreen();
        foundation::TestHooks::setTimeBound(foundation::TestHooks::kPdfCheckTime, checkTime);
        reader->loadRequestWithUrl(address);
        reader->setTitle(QStringLiteral("公告"));
        show(reader);
        EXPECT_TRUE(QTest::qWaitFor([&] { return reader->loadingView() == nullptr; }, kCaseTimeoutMs));
        return reader;
    }

    QString readerState(const QPointer<stockdetail::DocumentReaderScreen> &reader)
    {
        if (!reader || reader->loadingView())
            return QStringLiteral("still loading");
        if (!reader->pdfView())
            return QStringLiteral("failure state: loading view gone, no document shown");
        return QStringLiteral("%1 page(s) shown").arg(reader->pdfView()->pageCount());
    }

    bool readerWorks()
    {
        const auto reader = openReader(gateway::documentAddress(gateway(), gateway::DocumentKind::Report, kCode, 1));
        return reader && reader->pdfView() && reader->pdfView()->pageCount() == 2;
    }

    void closeReader() { window().setRootViewController(nullptr); flushDeletes(); }

    // A reader showing a page that is no PDF: the web view loads it, and with it the browser engine.
    bool showWebPage()
    {
        const auto reader = openReader(gateway::documentAddress(gateway(), gateway::DocumentKind::Page, kCode, 1));
        return reader && !reader->pdfView() && QTest::qWaitFor([&] { return reader && reader->keywordCount(); }, kCaseTimeoutMs);
    }

    // Opens the page of 1 x 14,400 points and scrolls down it: the first screens one after
    // the other, then jumps to its end.
    Outcome scrollTallPage()
    {
        Outcome outcome;
        {
            const auto reader = openReader(gateway::sizedPdfAddress(gateway(), 1, 14400, 1));
            stockdetail::PdfPagesView *pdf = reader ? reader->pdfView() : nullptr;
            EXPECT_NE(pdf, nullptr);
            if (!pdf)
                return Outcome{readerState(reader), false};
            const qreal end = pdf->contentSize().height() - pdf->frame().height();
            constexpr int kSteps = 40;
            for (int step = 0; step <= kSteps; ++step) {
                const qreal y = step < kSteps / 2 ? step * pdf->frame().height() : end * step / kSteps;
                pdf->setContentOffset(QPointF(0, qMin(y, end)));
                // The view's worker draws what is in view.
                EXPECT_TRUE(QTest::qWaitFor([] { return foundation::TestHooks::pendingWork(foundation::TestHooks::kPendingPdfTiles) == 0; }, kCaseTimeoutMs));
                static_cast<void>(window().grab());
                if (step == 1 || step == kSteps / 2 || step == kSteps * 3 / 4 || step == kSteps)
                    qmtest::saveScreenshot(&window(), QStringLiteral("hostile-tall-page-%1").arg(step));
            }
            outcome.state = QStringLiteral("%1; page %2 px tall, %3 tiles drawn, %4 MB of tiles kept")
                                .arg(readerState(reader))
                                .arg(qRound(pdf->contentSize().height()))
                                .arg(qmtest::PdfPagesViewAccess::tilesRendered(*pdf))
                                .arg(qmtest::PdfPagesViewAccess::cachedPixels(*pdf) * 4 / (1024 * 1024));
            closeReader();
        }
        outcome.worksAfter = readerWorks();
        closeReader();
        return outcome;
    }

    // Opens the text reader on `address`, waits until its page is made and closes it: what
    // the page showed.
    QString textReaderState(const QString &address)
    {
        auto *reader = new stockdetail::TextReaderScreen();
        reader->setLoadUrl(address);
        reader->setNewsModel(stockdetail_test::newsItemAt(address));
        show(reader);
        const QPointer<stockdetail::TextReaderScreen> watched(reader);
        const bool made = QTest::qWaitFor([&] { return !watched || !watched->pageHtml().isNull(); }, kCaseTimeoutMs);
        const bool shown = QTest::qWaitFor([&] { return !watched || !watched->loadingView(); }, kCaseTimeoutMs);
        QString state = !made || !shown     ? QStringLiteral("still loading")
            : watched->articleText().has_value() ? QStringLiteral("article shown (wrong)")
                                                 : QStringLiteral("failure state: title, source and time alone");
        if (made && shown)
            qmtest::saveScreenshot(&window(), QStringLiteral("hostile-news-text"));
        closeReader();
        return state;
    }

    bool textReaderWorks()
    {
        auto *reader = new stockdetail::TextReaderScreen();
        const QString address = gateway::textFileAddress(gateway(), gateway::TextFileKind::Gzip, kCode, 1);
        reader->setLoadUrl(address);
        show(reader);
        const QPointer<stockdetail::TextReaderScreen> watched(reader);
        const bool works = QTest::qWaitFor([&] { return watched && watched->articleText().has_value(); }, kCaseTimeoutMs);
        closeReader();
        return works;
    }

private:
    QString _gatewayBase;
};

TEST_F(HostileServerTest, ApiReplyThatNeverEnds)
{
    measure("API reply, endless body", [&] { return apiCase(QStringLiteral("endless"), gateway::HostileBody{}); });
}

TEST_F(HostileServerTest, ApiReplyOfFiftyMegabytesOfGarbage)
{
    gateway::HostileBody body;
    body.bytes = kFiftyMb;
    body.declareLength = true;
    measure("API reply, 50 MB garbage (length declared)", [&] { return apiCase(QStringLiteral("garbage"), body); });
    body.declareLength = false;
    measure("API reply, 50 MB garbage (no length)", [&] { return apiCase(QStringLiteral("garbage"), body); });
}

TEST_F(HostileServerTest, ApiReplyThatTricklesIsTimedOut)
{
    gateway::HostileBody body;
    body.chunkBytes = 100;
    body.chunkIntervalMs = 200;
    // The queue's time-out shortened: the case is that a trickle never holds a request past it.
    measure("API reply, slow endless body", [&] {
        return apiCase(QStringLiteral("slow"), body, std::chrono::milliseconds(1000));
    });
}

TEST_F(HostileServerTest, ApiErrorPageOfFiftyMegabytes)
{
    gateway::HostileBody body;
    body.bytes = kFiftyMb;
    body.status = 500;
    body.contentType = "text/html";
    measure("API error reply, 50 MB page", [&] { return apiCase(QStringLiteral("error-page"), body); });
}

TEST_F(HostileServerTest, WeChatTokenReplyOfFiftyMegabytes)
{
    core::appservices::AppServices services;
    services.weChatAppId = &core::shell::AppKeys::weChatAppId;
    services.weChatAppSecret = &core::shell::AppKeys::weChatAppSecret;
    const qmtest::AppServicesScope scope(std::move(services));
    measure("WeChat token reply, 50 MB", [&] {
        gateway::HostileBody body;
        body.bytes = kFiftyMb;
        body.head = R"({"access_token":")";
        body.fill = 'a';
        body.tail = R"(","openid":"o-hostile"})";
        gateway().setHostileBody(QString::fromLatin1(gateway::AccountRoutes::kWeChatTokenPath), body);
        Outcome outcome;
        {
            account::LoginFlow flow;
            flow.getAccessTokenWithCode(QStringLiteral("hostile-code"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !flow.isFetchingToken(); }, kCaseTimeoutMs));
            const bool loginAsked = QTest::qWaitFor(
                [&] {
                    for (const gateway::LoggedRequest &request : gateway().requests()) {
                        if (request.path == QLatin1String(gateway::AccountRoutes::kWeChatLoginPath))
                            return true;
                    }
                    return false;
                },
                500);
            outcome.state = loginAsked ? QStringLiteral("login asked with the token (wrong)")
                                       : QStringLiteral("token fetch given up quietly, no login");
        }
        gateway().clearHostileBodies();
        gateway().clearLog();
        account::LoginFlow flow;
        flow.getAccessTokenWithCode(gateway().accounts().issueWeChatCode(QStringLiteral("o-normal")));
        outcome.worksAfter = QTest::qWaitFor(
            [&] {
                for (const gateway::LoggedRequest &request : gateway().requests()) {
                    if (request.path == QLatin1String(gateway::AccountRoutes::kWeChatLoginPath))
                        return true;
                }
                return false;
            },
            kCaseTimeoutMs);
        return outcome;
    });
}

// At the gateway's pace (a 64 KB write each time the app has read the one before) and as
// fast as the link allows (16 MB writes: the app reads all it can between two looks).
TEST_F(HostileServerTest, PictureThatNeverEnds)
{
    struct Pace {
        const char *name;
        int chunkBytes;
    };
    const Pace paces[] = {
        {"picture, endless download", gateway::HostileBody::kDefaultChunkBytes},
        {"picture, endless download as fast as the link allows", 16 * 1024 * 1024},
    };
    for (const Pace &pace : paces) {
        measure(pace.name, [&] {
            gateway::HostileBody body;
            body.contentType = "image/png";
            body.head = QByteArray("\x89PNG\r\n\x1a\n", 8);
            body.chunkBytes = pace.chunkBytes;
            setHostile(QStringLiteral("picture.png"), body);
            Outcome outcome;
            const ui::Image failure(QImage::fromData(smallPng()));
            {
                ui::ImageView view;
                QList<bool> results;
                const qmtest::ScopedSubscription watch = view.loadResults().subscribe([&](bool ok) { results.append(ok); });
                view.setImageWithUrl(QUrl(hostileAddress(QStringLiteral("picture.png"))), ui::Image(), failure);
                EXPECT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kCaseTimeoutMs));
                outcome.state = !results.isEmpty() && !results.first() && view.image().size() == failure.size()
                    ? QStringLiteral("failure image shown")
                    : QStringLiteral("no failure shown");
                watch.dispose();
            }
            gateway().clearHostileBodies();
            gateway().setNextReply(QStringLiteral("/normal/picture.png"), 200, "image/png", smallPng());
            ui::ImageView view;
            QList<bool> results;
            const qmtest::ScopedSubscription watch = view.loadResults().subscribe([&](bool ok) { results.append(ok); });
            view.setImageWithUrl(QUrl(gateway().baseUrl() + QStringLiteral("/normal/picture.png")));
            outcome.worksAfter = QTest::qWaitFor([&] { return !results.isEmpty(); }, kCaseTimeoutMs) && results.first();
            watch.dispose();
            return outcome;
        });
        ui::ImageCache::shared().clear();
    }
}

TEST_F(HostileServerTest, MarketDataMessageThatNeverEnds)
{
    measure("market-data message, endless", [&] {
        Outcome outcome;
        gateway().setEndlessMarketMessage(true);
        ui::Application::sharedApplication().setState(ui::Application::State::Active);
        core::storage::SettingsStore::setValue(gateway().issueAccessToken(), core::storage::SettingsStore::kGatewayAccessTokenKey);
        core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
        // Past the bound the client closes the connection; the bytes sent stop growing.
        const qint64 bound = services::ReconnectingWebSocket::kMaxIncomingMessageBytes;
        EXPECT_TRUE(QTest::qWaitFor([&] { return gateway().hostileBytesSent() > bound; }, kCaseTimeoutMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return client.readyState() != core::realtime::MarketDataStore::OPEN; }, kCaseTimeoutMs));
        outcome.state = QStringLiteral("connection closed by the client after %1 MB; it reconnects")
                            .arg(gateway().hostileBytesSent() / (1024 * 1024));
        gateway().setEndlessMarketMessage(false);
        core::realtime::MarketDataStore::resetShareManager();
        core::realtime::MarketDataStore &fresh = core::realtime::MarketDataStore::shareManager();
        if (!QTest::qWaitFor([&] { return fresh.readyState() == core::realtime::MarketDataStore::OPEN; }, kCaseTimeoutMs))
            return outcome;
        bool answered = false;
        const qmtest::ScopedSubscription watch = fresh.callBackSubject().subscribe([&](const core::realtime::MarketReplyRecord &message) {
            if (message.Qid == QLatin1String("9999"))
                answered = true;
        });
        fresh.sendData(QStringLiteral("/stkdata?obj=SH600000&field=ZuiXinJia&qid=9999"));
        outcome.worksAfter = QTest::qWaitFor([&] { return answered; }, kCaseTimeoutMs);
        watch.dispose();
        return outcome;
    });
}

TEST_F(HostileServerTest, PdfPageOfOneBy14400Points)
{
    // The PDF module is loaded once before: the case measures the document. A PDF never
    // loads the browser engine; the second round has it loaded by a web page shown before,
    // as after reading an article, where the engine's own hundred-odd megabytes stay.
    ASSERT_TRUE(readerWorks());
    closeReader();
    EXPECT_FALSE(ui::WebView::isEngineLoaded()) << "a PDF loaded the browser engine";
    measure("PDF, one page of 1 x 14,400 pt, scrolled through", [&] { return scrollTallPage(); });
    ASSERT_TRUE(showWebPage());
    closeReader();
    measure("PDF, the same page after a web page (browser engine loaded)", [&] { return scrollTallPage(); });
}

TEST_F(HostileServerTest, PdfOfAThousandPagesTheBoundIsShown)
{
    ASSERT_TRUE(readerWorks());
    closeReader();
    measure("PDF, 1,000 pages (the bound)", [&] {
        Outcome outcome;
        {
            QElapsedTimer timer;
            timer.start();
            const auto reader = openReader(gateway::sizedPdfAddress(gateway(), 595, 842, 1000));
            outcome.state = QStringLiteral("%1 after %2 ms").arg(readerState(reader)).arg(timer.elapsed());
            EXPECT_TRUE(reader && reader->pdfView() && reader->pdfView()->pageCount() == 1000);
            closeReader();
        }
        outcome.worksAfter = readerWorks();
        closeReader();
        return outcome;
    });
}

TEST_F(HostileServerTest, PdfOfFiveThousandPages)
{
    ASSERT_TRUE(readerWorks());
    closeReader();
    measure("PDF, 5,000 pages", [&] {
        Outcome outcome;
        {
            const auto reader = openReader(gateway::sizedPdfAddress(gateway(), 595, 842, 5000));
            outcome.state = readerState(reader);
            EXPECT_EQ(reader ? reader->pdfView() : nullptr, nullptr);
            closeReader();
        }
        outcome.worksAfter = readerWorks();
        closeReader();
        return outcome;
    });
}

TEST_F(HostileServerTest, PdfThatThePdfLibraryNeverEndsReading)
{
    ASSERT_TRUE(readerWorks());
    closeReader();
    measure("PDF whose page tree lists itself", [&] {
        gateway::HostileBody body;
        body.contentType = "application/pdf";
        body.head = gateway::sizedPdf(595, 842, 2, gateway::PageTree::ListsItself);
        body.bytes = body.head.size();
        body.declareLength = true;
        setHostile(QStringLiteral("looping.pdf"), body);
        Outcome outcome;
        {
            // The check's time bound shortened: the library never ends, whatever the bound.
            const auto reader = openReader(hostileAddress(QStringLiteral("looping.pdf")), std::chrono::milliseconds(500));
            outcome.state = readerState(reader) + QStringLiteral(" at the check's time bound");
            EXPECT_EQ(reader ? reader->pdfView() : nullptr, nullptr);
            EXPECT_EQ(reader ? reader->loadingView() : nullptr, nullptr);
            closeReader();
        }
        gateway().clearHostileBodies();
        outcome.worksAfter = readerWorks();
        closeReader();
        return outcome;
    });
}

// Where the system tells no CPU time of the check program (no /proc), its wall time bounds it:
// the document is given up all the same, the log says which clock did, and no program is left.
TEST_F(HostileServerTest, PdfThatThePdfLibraryNeverEndsReadingWhereNoCpuTimeIsTold)
{
    foundation::TestHooks::setProcessCpuTimeHidden(true);
    const auto told = qScopeGuard([] { foundation::TestHooks::setProcessCpuTimeHidden(false); });
    gateway::HostileBody body;
    body.contentType = "application/pdf";
    body.head = gateway::sizedPdf(595, 842, 2, gateway::PageTree::ListsItself);
    body.bytes = body.head.size();
    body.declareLength = true;
    setHostile(QStringLiteral("looping.pdf"), body);
    {
        const qmtest::LoggedMessages warnings("qm.stockdetail", qmtest::LoggedMessages::Kinds::WarningsAndWorse);
        const auto reader = openReader(hostileAddress(QStringLiteral("looping.pdf")), std::chrono::milliseconds(500));
        EXPECT_EQ(readerState(reader).toStdString(), "failure state: loading view gone, no document shown");
        EXPECT_TRUE(warnings.text().contains(QLatin1String("reading took more than its 500 ms of wall time")))
            << warnings.text().toStdString();
        EXPECT_TRUE(stockdetail_test::pdfCheckPrograms().isEmpty());
        closeReader();
    }
    gateway().clearHostileBodies();
    EXPECT_TRUE(readerWorks());
}

TEST_F(HostileServerTest, PdfDownloadThatNeverEnds)
{
    ASSERT_TRUE(readerWorks());
    closeReader();
    measure("PDF, endless download", [&] {
        gateway::HostileBody body;
        body.contentType = "application/pdf";
        body.head = "%PDF-1.4\n";
        // As fast as the link allows: the case is the byte bound, not the gateway's pace.
        body.chunkBytes = 8 * 1024 * 1024;
        setHostile(QStringLiteral("endless.pdf"), body);
        Outcome outcome;
        {
            const auto reader = openReader(hostileAddress(QStringLiteral("endless.pdf")));
            outcome.state = readerState(reader);
            EXPECT_EQ(reader ? reader->pdfView() : nullptr, nullptr);
            closeReader();
        }
        gateway().clearHostileBodies();
        outcome.worksAfter = readerWorks();
        closeReader();
        return outcome;
    });
}

// A news item's text file (the "/txt/news/" addresses) that never ends or is huge: the
// reader's download is bounded, and it ends showing title, source and time alone.
TEST_F(HostileServerTest, NewsTextFileThatNeverEndsOrIsHuge)
{
    const auto run = [&](const gateway::HostileBody &body) {
        gateway().setHostileBody(kHostileTextPath, body);
        Outcome outcome;
        outcome.state = textReaderState(gateway().baseUrl() + kHostileTextPath + QStringLiteral("1.gz"));
        gateway().clearHostileBodies();
        outcome.worksAfter = textReaderWorks();
        return outcome;
    };
    // The text reader's page loads the browser engine, whose own memory stays: loaded first,
    // so that the cases measure the download. Last of the cases here, so that no other case
    // runs with the engine loaded unless it means to.
    ASSERT_TRUE(textReaderWorks());
    gateway::HostileBody body;
    body.contentType = "application/octet-stream";
    body.head = QByteArray("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10);
    measure("news text file, endless body", [&] { return run(body); });
    body.bytes = kFiftyMb;
    body.declareLength = true;
    measure("news text file, 50 MB (length declared)", [&] { return run(body); });
    body.declareLength = false;
    measure("news text file, 50 MB (no length)", [&] { return run(body); });
}

} // namespace
