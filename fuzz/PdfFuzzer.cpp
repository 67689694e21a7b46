// Any bytes as a PDF document of the document reader: the check program's reading
// (bounds, keyword search, every page drawn) with its CPU bound, then the PDF view's
// showing of what it passed (its worker reading it again), and the tiles of the first screen
// and of a later one drawn by the worker, within the view's pixel budget.
#include "fuzz/FuzzSupport.h"

#include "Classes/StockDetail/PdfCheck.h"
#include "Classes/StockDetail/PdfPagesView.h"
#include "Platform/Foundation/TestHooks.h"
#include "tests/support/PdfViewAccess.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPixmap>

#include <chrono>
#include <cstdlib>

const char *qmFuzzCheckProgramDir();

namespace {

stockdetail::PdfPagesView *gView = nullptr;
constexpr QRectF kPhone(0, 0, 375, 667);
// The CPU time of reading the document or one page: well inside libFuzzer's own time-out for an
// input (scripts/fuzz).
constexpr std::chrono::milliseconds kDeadline{5000};

stockdetail::PdfCheck checked(const QByteArray &data)
{
    stockdetail::PdfCheckRun run;
    stockdetail::PdfCheck check;
    QEventLoop loop;
    QObject::connect(&run, &stockdetail::PdfCheckRun::finished, &loop, [&](const stockdetail::PdfCheck &answer) {
        check = answer;
        loop.quit();
    });
    run.start(data, QStringLiteral("a"), kDeadline);
    if (run.isRunning())
        loop.exec();
    return check;
}

// Until the view's worker has read the document and drawn what was asked of it.
void waitForWorker()
{
    while (foundation::TestHooks::pendingWork(foundation::TestHooks::kPendingPdfTiles) > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qmfuzz::start(true);
    QCoreApplication::addLibraryPath(QString::fromUtf8(qmFuzzCheckProgramDir()));
    gView = new stockdetail::PdfPagesView();
    gView->setFrame(kPhone);
    // The view asks its worker only for the tiles of a view on show.
    gView->show();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qmfuzz::bytes(data, size);
    const stockdetail::PdfCheck check = checked(bytes);
    const bool shown = gView->setDocument(bytes, check);
    if (shown != (gView->refusal() == stockdetail::PdfRefusal::None))
        std::abort();
    if (shown) {
        if (gView->pageCount() <= 0 || gView->pageCount() > stockdetail::kMaxPdfPages)
            std::abort();
        waitForWorker();
        static_cast<void>(gView->grab());
        waitForWorker();
        gView->setContentOffset(QPointF(0, gView->contentSize().height() / 2));
        static_cast<void>(gView->grab());
        waitForWorker();
        gView->setContentOffset(QPointF());
        if (qmtest::PdfPagesViewAccess::cachedPixels(*gView) > stockdetail::PdfPagesView::kMaxCachedPixels)
            std::abort();
    }
    qmfuzz::drainEvents();
    return 0;
}
