// A PDF view given a second document: what its first document's worker answers is dropped,
// even when the answer already waits in the view's queue, and the second document loads once.
// A program that ends with a view alive while its worker draws ends all the same.
#include "Classes/StockDetail/PdfPagesView.h"

#include "tests/support/PdfViewAccess.h"
#include "tests/support/ReaderTestSupport.h"
#include "tools/gateway/DocumentRoutes.h"

#include <QDeadlineTimer>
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
using stockdetail_test::kLoadTimeoutMs;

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
    const QDeadlineTimer deadline(kLoadTimeoutMs);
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.isEmpty() && stockdetail_test::pdfWorkDone(); }, kLoadTimeoutMs));
        QCoreApplication::processEvents();

        EXPECT_EQ(answers, QList<bool>{true}) << "the second document loads once";
        EXPECT_TRUE(view->isLoaded());
        EXPECT_EQ(view->refusal(), PdfRefusal::None);
        EXPECT_EQ(view->pageCount(), 2);
        EXPECT_EQ(view->matchCount(), 3);
        EXPECT_EQ(view->matchRects(0).size(), 1);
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isLoaded() && stockdetail_test::pdfWorkDone(); }, kLoadTimeoutMs));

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
    const bool ended = QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 2 * kLoadTimeoutMs);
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
