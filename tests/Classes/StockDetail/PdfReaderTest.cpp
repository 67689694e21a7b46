// The document reader: PDF replies in the PDF view, other pages in the web view, the
// keyword count, the login cookie's hosts and the share sheet.
#include "Classes/StockDetail/DocumentReaderScreen.h"

#include "Classes/Component/ShareSheetView.h"
#include "Classes/Core/BaseUI/NetworkLoadingView.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/StockDetail/PdfPagesView.h"
#include "Platform/Foundation/TestHooks.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "tests/support/LongReport.h"
#include "tests/support/PdfViewAccess.h"
#include "tests/support/ReaderTestSupport.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Waits.h"
#include "tools/gateway/DocumentRoutes.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using stockdetail_test::kCode;

class PdfReaderTest : public stockdetail_test::ReaderTest {
protected:
    void TearDown() override
    {
        core::storage::SettingsStore::removeLoginToken();
        core::baseui::BaseWebScreen::removeTokenCookies();
        ui::WebView::deleteAllSharedCookies();
        ReaderTest::TearDown();
    }

    // Opens the reader the way the stock screen does.
    QPointer<stockdetail::DocumentReaderScreen> open(const QString &address, const QString &keyword, qint64 indexTag = 0)
    {
        auto *reader = new stockdetail::DocumentReaderScreen();
        reader->loadRequestWithUrl(address);
        reader->setTitle(QStringLiteral("公告"));
        reader->setKeyWordStr(keyword);
        if (indexTag == 1) {
            core::realtime::StockNewsRecord item;
            item.title = QStringLiteral("青禾电气发布年报");
            item.context = address;
            reader->setModel(item);
        }
        reader->setIndexTag(indexTag);
        show(reader);
        return reader;
    }

    bool waitForCount(const QPointer<stockdetail::DocumentReaderScreen> &reader)
    {
        return QTest::qWaitFor([&] { return reader && reader->keywordCount().has_value(); }, qmtest::kPageLoadWaitMs);
    }

    // Requests the gateway saw for `path`.
    QList<gateway::Request> requestsFor(const QString &path)
    {
        QList<gateway::Request> found;
        for (const gateway::Request &request : gateway().requests()) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }
};

TEST_F(PdfReaderTest, TwoPagePdfReportShowsItsPagesAndCountsTheKeyword)
{
    struct Case {
        const char *name;
        gateway::DocumentKind kind;
        QString keyword;
        int want;
    };
    const Case cases[] = {
        {"the stock's name in a report", gateway::DocumentKind::Report, stockName(), gateway::kNameCountInPdf},
        {"the stock's name in a notice", gateway::DocumentKind::Notice, stockName(), gateway::kNameCountInPdf},
        {"an absent word", gateway::DocumentKind::Report, QStringLiteral("白酒"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto reader = open(gateway::documentAddress(gateway(), c.kind, kCode, 1), c.keyword);
        ASSERT_TRUE(waitForCount(reader));
        EXPECT_EQ(*reader->keywordCount(), c.want);
        ASSERT_NE(reader->pdfView(), nullptr);
        EXPECT_EQ(reader->pdfView()->pageCount(), 2);
        EXPECT_EQ(reader->loadingView(), nullptr);
        const int marked = int(reader->pdfView()->matchRects(0).size() + reader->pdfView()->matchRects(1).size());
        EXPECT_GE(marked, c.want) << "every match is marked";
        EXPECT_EQ(reader->navigationItem()->rightBarButtonItem(), nullptr) << "no share button without indexTage 1";
        if (c.kind == gateway::DocumentKind::Report && c.want > 0) {
            // The pages show grey until the worker's tiles come.
            ASSERT_TRUE(QTest::qWaitFor([&] { return qmtest::PdfPagesViewAccess::tilesInViewDrawn(*reader->pdfView()); },
                                        qmtest::kPageLoadWaitMs));
            qmtest::saveScreenshot(&window(), "stockdetail-pdf-reader-report");
        }
    }
}

// A long report's check takes tens of seconds on a loaded machine.
constexpr int kLongReportMs = 240000;

// A long report written like a real one: its first pages show while the check reads the rest, a
// page the check has not passed is never drawn, and the count comes at the check's end.
TEST_F(PdfReaderTest, ALongReportShowsItsFirstPagesWhileTheRestIsChecked)
{
    constexpr int kPages = 400;
    const QString path = QStringLiteral("/doc/yanbao/%1/long.pdf").arg(kCode);
    gateway().setNextReply(path, 200, "application/pdf", qmtest::longReportPdf(kPages));
    const auto reader = open(gateway().baseUrl() + path, QString::fromUtf8(qmtest::kLongReportWord));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader && !reader->loadingView(); }, kLongReportMs));
    stockdetail::PdfPagesView *pdf = reader->pdfView();
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->pageCount(), kPages);
    EXPECT_LT(pdf->pagesChecked(), kPages) << "shown before the check's end";
    ASSERT_TRUE(QTest::qWaitFor([&] { return qmtest::PdfPagesViewAccess::tilesInViewDrawn(*pdf); }, kLongReportMs));
    qmtest::saveScreenshot(&window(), "stockdetail-pdf-reader-long-report");

    // At its end, past what the check has passed: grey until the check gets there.
    pdf->setContentOffset(QPointF(0, pdf->contentSize().height() - pdf->frame().height()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stockdetail_test::pdfWorkDone(); }, kLongReportMs));
    const QList<int> drawn = qmtest::PdfPagesViewAccess::pagesDrawn(*pdf);
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_LT(drawn.last(), pdf->pagesChecked()) << "a page drawn before the check passed it";

    ASSERT_TRUE(QTest::qWaitFor([&] { return reader->keywordCount().has_value(); }, kLongReportMs));
    EXPECT_EQ(*reader->keywordCount(), kPages * qmtest::kLongReportWordPerPage);
    ASSERT_EQ(reader->pdfView(), pdf);
    EXPECT_TRUE(pdf->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return qmtest::PdfPagesViewAccess::tilesInViewDrawn(*pdf); }, kLongReportMs));
    EXPECT_EQ(qmtest::PdfPagesViewAccess::pagesDrawn(*pdf).last(), kPages - 1);
}

// The check fails after the first pages were shown (the library crashed on a later page): the
// document goes as a refused one does.
TEST_F(PdfReaderTest, ALongReportRefusedAfterItsFirstPagesShowedGoesWhole)
{
    const QString path = QStringLiteral("/doc/yanbao/%1/long.pdf").arg(kCode);
    gateway().setNextReply(path, 200, "application/pdf", qmtest::longReportPdf(300));
    const auto reader = open(gateway().baseUrl() + path, QString::fromUtf8(qmtest::kLongReportWord));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader && !reader->loadingView(); }, kLongReportMs));
    ASSERT_NE(reader->pdfView(), nullptr);
    const QList<qint64> programs = stockdetail_test::pdfCheckPrograms();
    ASSERT_EQ(programs.size(), 1) << "the check still runs";
    ASSERT_EQ(::kill(pid_t(programs.first()), SIGKILL), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader->pdfView() == nullptr; }, kLongReportMs));
    EXPECT_EQ(reader->loadingView(), nullptr);
    EXPECT_FALSE(reader->keywordCount().has_value());
}

TEST_F(PdfReaderTest, OtherPagesLoadInTheWebViewAndAreHighlighted)
{
    const QString address = gateway::documentAddress(gateway(), gateway::DocumentKind::Page, kCode, 1);
    const auto reader = open(address, stockName());
    ASSERT_TRUE(waitForCount(reader));
    EXPECT_EQ(reader->pdfView(), nullptr);
    EXPECT_EQ(*reader->keywordCount(), 2); // the heading and the paragraph
    const auto marks = evaluate(reader->webView(), QStringLiteral("document.querySelectorAll('span.MyAppHighlight').length"));
    ASSERT_TRUE(marks.has_value());
    EXPECT_EQ(marks->toInt(), 2);

    // A keyword holding script stays a word to look for.
    const auto second = open(address, QStringLiteral("'); document.title = 'pwned'; ('"));
    ASSERT_TRUE(waitForCount(second));
    EXPECT_EQ(*second->keywordCount(), 0);
    const auto title = evaluate(second->webView(), QStringLiteral("document.title"));
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->toString(), stockName());
}

TEST_F(PdfReaderTest, LoginCookieGoesToTheMakersHostsOnly)
{
    core::storage::SettingsStore::setLoginToken(QStringLiteral("tok-reader"));
    // The maker's bases point at 127.0.0.1; "localhost" is the same server under another
    // host name, as a vendor's document host is.
    const QString path = QStringLiteral("/doc/yanbao/%1/7.pdf").arg(kCode);
    const QString maker = gateway::documentAddress(gateway(), gateway::DocumentKind::Report, kCode, 7);
    QString vendor = maker;
    vendor.replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));

    const auto first = open(maker, stockName());
    ASSERT_TRUE(waitForCount(first));
    ASSERT_EQ(requestsFor(path).size(), 1);
    EXPECT_EQ(requestsFor(path).at(0).header("Cookie"), QByteArray("token=\"tok-reader\""));

    gateway().clearLog();
    const auto second = open(vendor, stockName());
    ASSERT_TRUE(waitForCount(second));
    ASSERT_EQ(requestsFor(path).size(), 1);
    EXPECT_TRUE(requestsFor(path).at(0).header("Cookie").isEmpty());
}

TEST_F(PdfReaderTest, FailedLoadHidesTheLoadingView)
{
    const auto reader = open(QStringLiteral("http://127.0.0.1:%1/doc/yanbao/NOPE/1.pdf").arg(gateway().port()),
                             stockName());
    EXPECT_NE(reader->loadingView(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader->loadingView() == nullptr; }, qmtest::kPageLoadWaitMs));
    EXPECT_EQ(reader->pdfView(), nullptr);
}

// A PDF of exactly `size` bytes: one page and an object nobody refers to.
QByteArray pdfOfSize(qint64 size)
{
    qsizetype pad = qsizetype(size - gateway::sizedPdf(595, 842, 1).size());
    QByteArray pdf = gateway::sizedPdf(595, 842, 1, gateway::PageTree::Plain, pad);
    // The pad object's own words and the offsets' digits: a few more bytes.
    for (int round = 0; round < 4 && pdf.size() != size; ++round) {
        pad -= pdf.size() - qsizetype(size);
        pdf = gateway::sizedPdf(595, 842, 1, gateway::PageTree::Plain, pad);
    }
    return pdf;
}

// The byte bound holds however fast the bytes come: a document sent whole in one write is
// all in before Qt first reports progress, a trickled one (no declared length) passes the
// bound while it runs. Past it the reader ends as a failed load does; at it the document
// is shown.
TEST_F(PdfReaderTest, ADocumentPastItsByteBoundEndsInTheFailureStateHoweverItsBytesCome)
{
    const qint64 bound = stockdetail::DocumentReaderScreen::kMaxDownloadBytes;
    const QByteArray pastTheBound = pdfOfSize(bound + 1);
    ASSERT_EQ(pastTheBound.size(), bound + 1);
    constexpr int kTrickleBytes = 1024 * 1024;
    constexpr int kTrickleMs = 2;
    const struct {
        const char *name;
        QByteArray body;
        int trickleBytes;
        bool shown;
    } kCases[] = {
        {"a byte past the bound, in one write", pastTheBound, gateway::Gateway::kWholeReply, false},
        {"a byte past the bound, in one write with no declared length", pastTheBound, gateway::Gateway::kWholeReplyWithoutLength, false},
        {"a byte past the bound, trickled", pastTheBound, kTrickleBytes, false},
        {"at the bound, in one write", pdfOfSize(bound), gateway::Gateway::kWholeReply, true},
    };
    int n = 0;
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/doc/bound/%1.pdf").arg(++n);
        gateway().setNextReply(path, 200, "application/pdf", c.body, c.trickleBytes, kTrickleMs);
        auto *screen = new stockdetail::DocumentReaderScreen();
        // The check program's reading of so heavy a file is not what is tested: on a loaded
        // machine it may take longer than its bound.
        foundation::TestHooks::setTimeBound(foundation::TestHooks::kPdfCheckTime, std::chrono::minutes(1));
        screen->loadRequestWithUrl(gateway().baseUrl() + path);
        show(screen);
        const QPointer<stockdetail::DocumentReaderScreen> reader(screen);
        ASSERT_TRUE(QTest::qWaitFor([&] { return reader && reader->loadingView() == nullptr; }, qmtest::kPageLoadWaitMs));
        EXPECT_EQ(reader->pdfView() != nullptr, c.shown);
        if (c.shown) {
            EXPECT_EQ(reader->pdfView()->pageCount(), 1);
        }
        window().setRootViewController(nullptr);
        flushDeletes();
    }
}

TEST_F(PdfReaderTest, ShareSheetSlidesInAndOut)
{
    const QString address = gateway::documentAddress(gateway(), gateway::DocumentKind::Report, kCode, 1);
    const auto reader = open(address, stockName(), 1);
    ASSERT_TRUE(waitForCount(reader));
    ASSERT_NE(reader->pdfView(), nullptr);
    // The pages behind the sheet, drawn (they show grey until the worker's tiles come).
    ASSERT_TRUE(QTest::qWaitFor([&] { return qmtest::PdfPagesViewAccess::tilesInViewDrawn(*reader->pdfView()); },
                                qmtest::kPageLoadWaitMs));
    ui::BarButtonItem *item = reader->navigationItem()->rightBarButtonItem();
    ASSERT_NE(item, nullptr);
    auto *button = qobject_cast<ui::Button *>(item->customView());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->image().name(), QStringLiteral("shareButton"));

    const qreal w = ui::Screen::width();
    const qreal h = ui::Screen::height();
    const QRectF shown(0, h - 230, w, 230);
    const QRectF hidden(0, h, w, 230);

    qmtest::tap(button);
    component::ShareSheetView *sheet = reader->shareView();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->frame(), shown);
    EXPECT_EQ(reader->lastShareSheetDuration(), 0.2);
    EXPECT_EQ(sheet->parentWidget(), &window());
    EXPECT_EQ(sheet->title(), QStringLiteral("青禾电气发布年报"));
    EXPECT_EQ(sheet->shareUrl(), address);
    EXPECT_TRUE(sheet->content().isEmpty());
    EXPECT_EQ(sheet->shareImage().name(), QStringLiteral("shareIcon2"));
    ASSERT_NE(reader->baseView(), nullptr);
    EXPECT_FALSE(reader->baseView()->isHidden());
    EXPECT_EQ(reader->baseView()->frame(), window().bounds());
    QStringList targets;
    for (ui::Label *target : sheet->targetLabels())
        targets << target->text();
    EXPECT_EQ(targets, QStringList({"微信朋友圈", "微信好友", "新浪微博", "QQ好友", "QQ空间", "短信"}));
    qmtest::saveScreenshot(&window(), "stockdetail-pdf-reader-share-sheet");

    // A tap on the backing closes it.
    qmtest::tapAt(&window(), QPoint(int(w / 2), 100));
    EXPECT_EQ(sheet->frame(), hidden);
    EXPECT_EQ(reader->lastShareSheetDuration(), 0.2);
    EXPECT_TRUE(reader->baseView()->isHidden());

    // Later taps reuse the sheet and take 0.3 s.
    qmtest::tap(button);
    EXPECT_EQ(reader->shareView(), sheet);
    EXPECT_EQ(sheet->frame(), shown);
    EXPECT_EQ(reader->lastShareSheetDuration(), 0.3);
    EXPECT_FALSE(reader->baseView()->isHidden());

    // A share, tapped once the sheet has slid in, closes it by itself.
    ASSERT_TRUE(QTest::qWaitFor([] { return ui::Animation::runningCount() == 0; }, qmtest::kPageLoadWaitMs));
    qmtest::tap(sheet->targetButtons().at(1));
    EXPECT_EQ(sheet->lastSharedTarget(), QStringLiteral("微信好友"));
    // The share kit answers on a later pass of the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->frame() == hidden; }, qmtest::kPageLoadWaitMs));
    EXPECT_EQ(reader->lastShareSheetDuration(), 0.2);
    EXPECT_TRUE(reader->baseView()->isHidden());

    // The sheet and its backing go with the reader.
    const QPointer<component::ShareSheetView> sheetLeft = sheet;
    window().setRootViewController(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.isNull() && sheetLeft.isNull(); }, qmtest::kPageLoadWaitMs));
}

} // namespace
