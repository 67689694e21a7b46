#pragma once

// What the tests, the scrolling benchmark and the fuzzer read of a PDF view's tiles, which is
// no business of the view's users: how many it drew, what it keeps, what waits for its worker.
// A friend of PdfPagesView and PdfTileWorker.

#include <QList>
#include <QPair>
#include <QtGlobal>

namespace stockdetail {
class PdfPagesView;
struct PdfTile;
} // namespace stockdetail

namespace qmtest {

struct PdfPagesViewAccess {
    PdfPagesViewAccess() = delete;

    // Tiles drawn and shown since the document was set, and the pixels of those kept now.
    [[nodiscard]] static int tilesRendered(const stockdetail::PdfPagesView &view);
    [[nodiscard]] static qint64 cachedPixels(const stockdetail::PdfPagesView &view);
    // The pages with a drawn tile kept, each once, top first.
    [[nodiscard]] static QList<int> pagesDrawn(const stockdetail::PdfPagesView &view);
    // The tiles waiting for the worker, as (page, tile number down the page), first to draw first.
    [[nodiscard]] static QList<QPair<int, int>> tilesWaiting(const stockdetail::PdfPagesView &view);
    // The document is read and every tile of the part in view is drawn and kept: what the view
    // shows now is the document, no grey placeholder.
    [[nodiscard]] static bool tilesInViewDrawn(const stockdetail::PdfPagesView &view);
    // Asks the view's worker for `tiles` as the view does, whether or not the document is read
    // yet; nothing without a worker.
    static void askWorker(stockdetail::PdfPagesView &view, const QList<stockdetail::PdfTile> &tiles);
    // The workers' last wait, as when the application goes.
    static void stopTileThreadsAtExit();
};

} // namespace qmtest
