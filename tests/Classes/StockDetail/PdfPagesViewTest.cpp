// A PDF view given a second document: what its first document's worker answers is dropped,
// even when the answer already waits in the view's queue, and the second document loads once.
// A program that ends with a view alive while its worker draws ends all the same.
#include "Classes/StockDetail/PdfPagesView.h"

#include "Classes/StockDetail/StockDetailStyle.h"
#include "tests/support/PdfViewAccess.h"
#include "tests/support/ReaderTestSupport.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Waits.h"
#include "tools/gateway/DocumentRoutes.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using stockdetail::PdfCheck;
using stockdetail::PdfPagesView;
using stockdetail::PdfRefusal;

// What the check would have found in a document of `pages` pages of `size` points, with
// `matches` matches of the keyword, one marked on the first page.
PdfCheck checkOf(QSizeF size, int pages, int matches)
{
    PdfCheck check;
    check.refusal = PdfRefusal::None;
    for (int page = 0; page < pages; ++page) {
        check.pageSizes.append(size);
        check.matches.append(page == 0 ? QList<QRectF>{QRectF(20, 30, 60, 12)} : QList<QRectF>{});
    }
    check.matchCount = matches;
    return check;
}

// Without running the event loop, until `done` holds; false at the deadline.
bool spinUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(qmtest::kPageLoadWaitMs);
    while (!done() && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    return done();
}

class PdfPagesViewTest : public stockdetail_test::ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        view = std::make_unique<PdfPagesView>();
        view->setFrame(QRectF(0, 0, 375, 667));
        view->show();
        QObject::connect(view.get(), &PdfPagesView::loaded, view.get(), [this](bool shown) { answers.append(shown); });
    }

    void TearDown() override
    {
        view.reset();
        ReaderTest::TearDown();
    }

    std::unique_ptr<PdfPagesView> view;
    // What the view said of each document it loaded, in order.
    QList<bool> answers;
};

// While the check goes on: the pages are laid out from its sizes at once, a page is drawn only
// once the check has passed it, and the view says it is shown once the pages in view are.
TEST_F(PdfPagesViewTest, APageIsDrawnOnlyOnceTheCheckHasPassedIt)
{
    const QSizeF size(300, 200);
    constexpr int kPages = 8;
    const PdfCheck check = checkOf(size, kPages, 4);
    view->beginDocument(gateway::sizedPdf(size.width(), size.height(), kPages), check.pageSizes);
    EXPECT_EQ(view->pageCount(), kPages);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isLoaded() && stockdetail_test::pdfWorkDone(); }, qmtest::kPageLoadWaitMs));
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers.isEmpty()) << "not shown before the pages in view are checked";
    EXPECT_TRUE(qmtest::PdfPagesViewAccess::pagesDrawn(*view).isEmpty());
    EXPECT_TRUE(qmtest::PdfPagesViewAccess::tilesWaiting(*view).isEmpty());

    // The first page checked: only it is drawn; the second, also in view, waits.
    view->setPagesChecked(1, check);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !qmtest::PdfPagesViewAccess::pagesDrawn(*view).isEmpty()
                                             && stockdetail_test::pdfWorkDone(); }, qmtest::kPageLoadWaitMs));
    EXPECT_EQ(qmtest::PdfPagesViewAccess::pagesDrawn(*view), QList<int>{0});
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_EQ(view->matchRects(0).size(), 1) << "a checked page's matches are marked";

    view->setPagesChecked(kPages, check);
    ASSERT_TRUE(QTest::qWaitFor([&] { return qmtest::PdfPagesViewAccess::tilesInViewDrawn(*view); }, qmtest::kPageLoadWaitMs));
    EXPECT_EQ(answers, QList<bool>{true});
    EXPECT_GT(qmtest::PdfPagesViewAccess::pagesDrawn(*view).size(), 1);
    EXPECT_FALSE(view->isChecked());
    ASSERT_TRUE(view->finishDocument(check));
    EXPECT_TRUE(view->isChecked());
    EXPECT_EQ(view->matchCount(), 4);

    // Refused at the end all the same: nothing stays.
    PdfCheck refused;
    refused.refusal = PdfRefusal::TooSlow;
    EXPECT_FALSE(view->finishDocument(refused));
    EXPECT_EQ(view->refusal(), PdfRefusal::TooSlow);
    EXPECT_EQ(view->pageCount(), 0);
    EXPECT_TRUE(view->pageViews().isEmpty());
    EXPECT_EQ(answers, QList<bool>{true});
}

TEST_F(PdfPagesViewTest, TheFirstDocumentsAnswerWaitingInTheQueueIsDroppedForTheSecond)
{
    const QSizeF firstSize(200, 300);
    const QByteArray first = gateway::sizedPdf(firstSize.width(), firstSize.height(), 1);

    struct Case {
        const char *name;
        // Sets the first document and returns once its worker's answer waits in the view's queue.
        std::function<bool(PdfPagesView &)> firstAnswerQueued;
    };
    const Case cases[] = {
        {"the worker read the first document",
         [&](PdfPagesView &pdf) {
             pdf.setDocument(first, checkOf(firstSize, 1, 5));
             // The worker takes up a tile only after it has answered for the document.
             qmtest::PdfPagesViewAccess::askWorker(
                 pdf, {stockdetail::PdfTile{0, 0, firstSize.toSize(), QRect(QPoint(), firstSize.toSize()), 1, -1}});
             return spinUntil([&] { return qmtest::PdfPagesViewAccess::tilesWaiting(pdf).isEmpty(); });
         }},
        {"the first document is not what its check read",
         [&](PdfPagesView &pdf) {
             const QSet<QString> before = stockdetail_test::threadIds();
             pdf.setDocument(QByteArray("%PDF-1.4 not a document"), checkOf(firstSize, 1, 5));
             // Its worker's thread ends once it has answered (it may have ended already: the
             // thread is there from when the view makes the worker until then).
             const QSet<QString> started = stockdetail_test::threadIds() - before;
             return spinUntil([&] { return !stockdetail_test::threadIds().intersects(started); });
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        ASSERT_TRUE(c.firstAnswerQueued(*view));
        ASSERT_TRUE(answers.isEmpty());

        const QSizeF secondSize(300, 400);
        ASSERT_TRUE(view->setDocument(gateway::sizedPdf(secondSize.width(), secondSize.height(), 2), checkOf(secondSize, 2, 3)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.isEmpty() && stockdetail_test::pdfWorkDone(); }, qmtest::kPageLoadWaitMs));
        QCoreApplication::processEvents();

        EXPECT_EQ(answers, QList<bool>{true}) << "the second document loads once";
        EXPECT_TRUE(view->isLoaded());
        EXPECT_EQ(view->refusal(), PdfRefusal::None);
        EXPECT_EQ(view->pageCount(), 2);
        EXPECT_EQ(view->matchCount(), 3);
        EXPECT_EQ(view->matchRects(0).size(), 1);
    }
}

// Pages of `sizes` points, white but for a dark band of `bandPoints` at the end of the last, as
// a PDF writer makes them.
QByteArray pagesDarkAtTheirEnd(const QList<QSizeF> &sizes, qreal bandPoints)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72); // a point a pixel
    const auto layout = [](QSizeF size) {
        return QPageLayout(QPageSize(size, QPageSize::Point), QPageLayout::Portrait, QMarginsF());
    };
    writer.setPageLayout(layout(sizes.first()));
    QPainter painter(&writer);
    for (qsizetype i = 1; i < sizes.size(); ++i) {
        writer.setPageLayout(layout(sizes.at(i)));
        writer.newPage();
    }
    const QSizeF last = sizes.last();
    painter.fillRect(QRectF(0, last.height() - bandPoints, last.width(), bandPoints), QColor(20, 40, 90));
    painter.end();
    return pdf;
}

// What the view shows of page `page`: the share of its pixels in view that are dark, and the
// first dark row down its middle column (view coordinates; -1 when none).
struct PageShown {
    double darkShare = 0;
    int firstDarkRow = -1;
};

PageShown pageShown(PdfPagesView &view, int page)
{
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRectF frame = view.pageViews().at(page)->frame().translated(-view.contentOffset());
    const QRect area = frame.toAlignedRect().adjusted(1, 1, -1, -1).intersected(image.rect());
    PageShown shown;
    qint64 dark = 0;
    const int middle = area.center().x();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(line[x]) >= 100)
                continue;
            ++dark;
            if (x == middle && shown.firstDarkRow < 0)
                shown.firstDarkRow = y;
        }
    }
    shown.darkShare = area.isEmpty() ? 0 : double(dark) / (double(area.width()) * area.height());
    return shown;
}

// The tallest page there is, 1 x 14,400 points, and pages together as tall as the bound the
// check holds them to are drawn down to their end: the dark band that ends the last page
// begins where it should and fills the last screen, as the first screen shows white.
TEST_F(PdfPagesViewTest, PagesAsTallAsTheBoundAreDrawnDownToTheirEnd)
{
    struct Case {
        const char *name;
        QList<QSizeF> sizes;
    };
    const Case cases[] = {
        {"one page of 1 x 14,400 points", {QSizeF(1, 14400)}},
        {"two pages up to the bound", {QSizeF(1, 14400), QSizeF(2, 2 * (stockdetail::kMaxPdfAspect - 14400 - 1))}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int last = int(c.sizes.size()) - 1;
        PdfCheck check = checkOf(c.sizes.first(), int(c.sizes.size()), 0);
        check.pageSizes = c.sizes;
        // Three screens tall.
        const qreal pageWidth = view->frame().width() - 2 * stockdetail::style::kPdfPageMargin;
        const qreal scale = pageWidth / c.sizes.last().width();
        const qreal band = 3 * view->frame().height() / scale;
        ASSERT_TRUE(view->setDocument(pagesDarkAtTheirEnd(c.sizes, band), check));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->isLoaded() && qmtest::PdfPagesViewAccess::tilesInViewDrawn(*view); },
                                    qmtest::kPageLoadWaitMs));
        EXPECT_EQ(pageShown(*view, 0).darkShare, 0) << "the first page's white top";

        // The band's top in the middle of the screen: above it white, from it dark.
        const QRectF lastFrame = view->pageViews().at(last)->frame();
        const qreal bandTop = lastFrame.bottom() - band * scale;
        view->setContentOffset(QPointF(0, std::round(bandTop - view->frame().height() / 2)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return qmtest::PdfPagesViewAccess::tilesInViewDrawn(*view); }, qmtest::kPageLoadWaitMs));
        const PageShown middle = pageShown(*view, last);
        EXPECT_NEAR(middle.firstDarkRow, bandTop - view->contentOffset().y(), 2);
        EXPECT_NEAR(middle.darkShare, 0.5, 0.02);

        view->setContentOffset(QPointF(0, view->contentSize().height() - view->frame().height()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return qmtest::PdfPagesViewAccess::tilesInViewDrawn(*view); }, qmtest::kPageLoadWaitMs));
        EXPECT_DOUBLE_EQ(pageShown(*view, last).darkShare, 1) << "the last page's dark end, down to its last row";
        qmtest::saveImage(view->grab().toImage(), QStringLiteral("stockdetail-pdf-tall-pages-end-%1").arg(c.sizes.size()));
    }
}

// Run by the case below in a program of its own (QM_PDF_EXIT_CHILD set): leaves a view on the
// tall page alive, its worker drawing a tile, and lets the program end as it does.
TEST(PdfPagesViewExitChild, LeavesAViewDrawingWhenTheProgramEnds)
{
    if (qEnvironmentVariableIsEmpty("QM_PDF_EXIT_CHILD"))
        GTEST_SKIP() << "run by PdfPagesViewTest.TheProgramEndsWhileAViewLeftOpenDraws";
    const QSizeF size(1, 14400);
    auto *view = new PdfPagesView(); // never deleted: alive when the application goes
    view->setFrame(QRectF(0, 0, 375, 667));
    view->show();
    ASSERT_TRUE(view->setDocument(gateway::sizedPdf(size.width(), size.height(), 1), checkOf(size, 1, 0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isLoaded() && stockdetail_test::pdfWorkDone(); }, qmtest::kPageLoadWaitMs));

    // Far down the page, until the worker has taken a tile up.
    view->setContentOffset(QPointF(0, 2'000'000));
    QCoreApplication::sendPostedEvents(view, QEvent::MetaCall);
    const qsizetype asked = qmtest::PdfPagesViewAccess::tilesWaiting(*view).size();
    ASSERT_GT(asked, 0);
    ASSERT_TRUE(spinUntil([&] { return qmtest::PdfPagesViewAccess::tilesWaiting(*view).size() < asked; }));
    std::puts("drawing");
    std::fflush(stdout);
}

TEST_F(PdfPagesViewTest, TheProgramEndsWhileAViewLeftOpenDraws)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QM_PDF_EXIT_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PdfPagesViewExitChild.LeavesAViewDrawingWhenTheProgramEnds")});
    ASSERT_TRUE(child.waitForStarted());
    const bool ended = QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 2 * qmtest::kPageLoadWaitMs);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QByteArray output = child.readAll();
    EXPECT_TRUE(ended) << "the program still runs after its tests:\n" << output.toStdString();
    EXPECT_TRUE(output.contains("drawing")) << output.toStdString();
    EXPECT_FALSE(output.contains("still drawing")) << "the last wait left a thread drawing:\n" << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
}

} // namespace
