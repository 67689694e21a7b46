// The PDF view's tiles in the document reader, on the gateway's page of 1 x 14,400 points: a tile
// shows a placeholder until the view's worker has drawn it, only the place the view stops at is
// drawn, what has left the view is not drawn, and the reader can go, or the app quit, while a tile
// is being drawn.
#include "Classes/StockDetail/DocumentReaderScreen.h"

#include "Classes/Core/BaseUI/NetworkLoadingView.h"
#include "Classes/StockDetail/PdfPagesView.h"
#include "Classes/StockDetail/StockDetailStyle.h"
#include "Platform/Foundation/TestHooks.h"
#include "tests/support/LoggedMessages.h"
#include "tests/support/PdfViewAccess.h"
#include "tests/support/ReaderTestSupport.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Waits.h"
#include "tools/gateway/DocumentRoutes.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using stockdetail::PdfPagesView;

// What the page shows inside the view: pixels of the placeholder, pixels that are neither the
// placeholder nor the page's white ground (the document's shaded bands and numbers), and all.
struct Shown {
    int placeholder = 0;
    int drawn = 0;
    int all = 0;
};

Shown shownPixels(PdfPagesView *pdf)
{
    const QImage image = pdf->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb placeholder = stockdetail::style::kPdfPlaceholderColor.rgb();
    const QRgb white = QColor(Qt::white).rgb();
    // The page's columns, one pixel in from its edges.
    const int margin = int(stockdetail::style::kPdfPageMargin) + 1;
    Shown shown;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = margin; x < image.width() - margin; ++x) {
            ++shown.all;
            if (line[x] == placeholder)
                ++shown.placeholder;
            else if (line[x] != white)
                ++shown.drawn;
        }
    }
    return shown;
}

class PdfTilesTest : public stockdetail_test::ReaderTest {
protected:
    // Opens the tall page in the reader as the stock screen opens a document; null unless it is
    // shown.
    PdfPagesView *openTallPage()
    {
        reader = new stockdetail::DocumentReaderScreen();
        reader->loadRequestWithUrl(gateway::sizedPdfAddress(gateway(), 1, 14400, 1));
        reader->setTitle(QStringLiteral("公告"));
        show(reader);
        const bool shown = QTest::qWaitFor(
            [&] { return reader && reader->pdfView() && !reader->loadingView() && reader->pdfView()->pageCount() == 1; },
            qmtest::kPageLoadWaitMs);
        return shown ? reader->pdfView() : nullptr;
    }

    static bool waitUntilDrawn(PdfPagesView *pdf)
    {
        return QTest::qWaitFor([&] { return shownPixels(pdf).placeholder == 0; }, qmtest::kPageLoadWaitMs);
    }

    // Far down the page, until the worker has taken a tile up.
    static void scrollFarUntilATileIsTaken(PdfPagesView *pdf)
    {
        pdf->setContentOffset(QPointF(0, 2'000'000));
        QCoreApplication::sendPostedEvents(pdf, QEvent::MetaCall);
        const qsizetype asked = qmtest::PdfPagesViewAccess::tilesWaiting(*pdf).size();
        ASSERT_GT(asked, 0);
        const QDeadlineTimer deadline(qmtest::kPageLoadWaitMs);
        while (qmtest::PdfPagesViewAccess::tilesWaiting(*pdf).size() == asked && !deadline.hasExpired())
            QThread::yieldCurrentThread();
        ASSERT_LT(qmtest::PdfPagesViewAccess::tilesWaiting(*pdf).size(), asked);
    }

    // Rows of a tile of the view's page.
    static int tileRows(PdfPagesView *pdf)
    {
        const ui::View *page = pdf->pageViews().at(0);
        return int(PdfPagesView::kMaxTilePixels / qRound(page->width() * page->devicePixelRatioF()));
    }

    QPointer<stockdetail::DocumentReaderScreen> reader;
};

TEST_F(PdfTilesTest, ATileShowsAPlaceholderUntilTheWorkerHasDrawnIt)
{
    PdfPagesView *pdf = openTallPage();
    ASSERT_NE(pdf, nullptr);
    ASSERT_TRUE(waitUntilDrawn(pdf)) << "the first screen";

    // Far down the page: nothing of it drawn yet. The screen shows at once, without it.
    pdf->setContentOffset(QPointF(0, 1'000'000));
    const Shown before = shownPixels(pdf);
    EXPECT_EQ(before.placeholder, before.all);
    qmtest::saveScreenshot(&window(), QStringLiteral("stockdetail-pdf-tile-placeholder"));

    ASSERT_TRUE(waitUntilDrawn(pdf));
    const Shown after = shownPixels(pdf);
    EXPECT_GT(after.drawn, after.all / 2) << "the document's shaded bands";
    qmtest::saveScreenshot(&window(), QStringLiteral("stockdetail-pdf-tile-drawn"));
}

TEST_F(PdfTilesTest, OnlyThePlaceTheViewStopsAtIsDrawn)
{
    PdfPagesView *pdf = openTallPage();
    ASSERT_NE(pdf, nullptr);
    ASSERT_TRUE(waitUntilDrawn(pdf));
    const int drawnBefore = qmtest::PdfPagesViewAccess::tilesRendered(*pdf);

    // A fling: twenty places, each painted, within one pass of the event loop.
    const qreal screen = pdf->frame().height();
    for (int step = 1; step <= 20; ++step) {
        pdf->setContentOffset(QPointF(0, step * 10 * screen));
        static_cast<void>(window().grab());
    }
    ASSERT_TRUE(waitUntilDrawn(pdf));
    // A tile is taller than the screen: the place is one tile or two.
    ASSERT_GT(tileRows(pdf), screen);
    const int drawn = qmtest::PdfPagesViewAccess::tilesRendered(*pdf) - drawnBefore;
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 2);
}

TEST_F(PdfTilesTest, TilesOfAPlaceLeftAreDroppedBeforeTheWorkerTakesThem)
{
    PdfPagesView *pdf = openTallPage();
    ASSERT_NE(pdf, nullptr);
    ASSERT_TRUE(waitUntilDrawn(pdf));
    const int rows = tileRows(pdf);
    const qreal screen = pdf->frame().height();

    // Across the border of tiles 100 and 101: the view asks for both, the worker takes one.
    pdf->setContentOffset(QPointF(0, 101 * rows - screen / 2));
    QCoreApplication::sendPostedEvents(pdf, QEvent::MetaCall);
    // Then far from there, before the worker takes the other one up.
    pdf->setContentOffset(QPointF(0, 300 * rows + screen));
    QCoreApplication::sendPostedEvents(pdf, QEvent::MetaCall);
    const QList<QPair<int, int>> waiting = qmtest::PdfPagesViewAccess::tilesWaiting(*pdf);
    for (const QPair<int, int> &tile : waiting)
        EXPECT_EQ(tile.second, 300) << "tile " << tile.second << " of the place left still waits";

    ASSERT_TRUE(waitUntilDrawn(pdf));
    EXPECT_TRUE(QTest::qWaitFor([] { return foundation::TestHooks::pendingWork(foundation::TestHooks::kPendingPdfTiles) == 0; }, qmtest::kPageLoadWaitMs));
    EXPECT_TRUE(qmtest::PdfPagesViewAccess::tilesWaiting(*pdf).isEmpty());
}

TEST_F(PdfTilesTest, TheReaderPoppedWhileATileIsDrawnGoesCleanly)
{
    const qmtest::LoggedMessages warnings({}, qmtest::LoggedMessages::Kinds::WarningsAndWorse);
    {
        PdfPagesView *pdf = openTallPage();
        ASSERT_NE(pdf, nullptr);
        ASSERT_TRUE(waitUntilDrawn(pdf));
        const QPointer<PdfPagesView> view = pdf;

        pdf->setContentOffset(QPointF(0, 2'000'000));
        QCoreApplication::sendPostedEvents(pdf, QEvent::MetaCall);
        const qsizetype asked = qmtest::PdfPagesViewAccess::tilesWaiting(*pdf).size();
        ASSERT_GT(asked + foundation::TestHooks::pendingWork(foundation::TestHooks::kPendingPdfTiles), 0);
        // Until the worker has taken a tile up; the event loop does not run, so the tile cannot
        // have reached the view.
        const QDeadlineTimer deadline(qmtest::kPageLoadWaitMs);
        while (asked > 0 && qmtest::PdfPagesViewAccess::tilesWaiting(*pdf).size() == asked && !deadline.hasExpired())
            QThread::yieldCurrentThread();
        ASSERT_LT(qmtest::PdfPagesViewAccess::tilesWaiting(*pdf).size(), qMax<qsizetype>(asked, 1));

        window().setRootViewController(nullptr);
        flushDeletes();
        EXPECT_TRUE(view.isNull());
        EXPECT_TRUE(reader.isNull());
        // The tile taken up is finished on the worker and dropped there.
        EXPECT_TRUE(QTest::qWaitFor([] { return foundation::TestHooks::pendingWork(foundation::TestHooks::kPendingPdfTiles) == 0; }, qmtest::kPageLoadWaitMs));
    }

    // The next document is read and drawn as ever.
    PdfPagesView *next = openTallPage();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(waitUntilDrawn(next));
    EXPECT_FALSE(warnings.text().contains(QLatin1String("QThread"))) << warnings.text().toStdString();
}

TEST_F(PdfTilesTest, QuittingWhileTheReaderDrawsEndsTheTileThread)
{
    PdfPagesView *pdf = openTallPage();
    ASSERT_NE(pdf, nullptr);
    ASSERT_TRUE(waitUntilDrawn(pdf));
    const QPointer<PdfPagesView> view = pdf;
    ASSERT_TRUE(QTest::qWaitFor([] { return stockdetail_test::pdfTileThreads() == 1; }, qmtest::kPageLoadWaitMs));

    ASSERT_NO_FATAL_FAILURE(scrollFarUntilATileIsTaken(pdf));

    // The app quits with the reader open: its event loop ends, and exec() returns.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_FALSE(view.isNull()) << "the reader is still open";
    EXPECT_TRUE(QTest::qWaitFor([] { return stockdetail_test::pdfTileThreads() == 0; }, qmtest::kPageLoadWaitMs));
    EXPECT_TRUE(QTest::qWaitFor(stockdetail_test::pdfWorkDone, qmtest::kPageLoadWaitMs)) << "nothing is left counted as on its way";
}

// The last wait, when the application goes, comes back only once the thread drawing a tile has
// ended: no thread is left to run into the program's statics.
TEST_F(PdfTilesTest, TheLastWaitEndsAThreadThatIsDrawing)
{
    PdfPagesView *pdf = openTallPage();
    ASSERT_NE(pdf, nullptr);
    ASSERT_TRUE(waitUntilDrawn(pdf));
    ASSERT_TRUE(QTest::qWaitFor([] { return stockdetail_test::pdfTileThreads() == 1; }, qmtest::kPageLoadWaitMs));
    const qmtest::LoggedMessages log("qm.stockdetail.pdftiles");

    ASSERT_NO_FATAL_FAILURE(scrollFarUntilATileIsTaken(pdf));

    qmtest::PdfPagesViewAccess::stopTileThreadsAtExit();
    EXPECT_FALSE(log.text().contains(QLatin1String("still drawing"))) << log.text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([] { return stockdetail_test::pdfTileThreads() == 0; }, qmtest::kPageLoadWaitMs));
}

} // namespace
