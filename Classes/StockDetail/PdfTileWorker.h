#pragma once

#include "Classes/StockDetail/PdfCheck.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QSizeF>

#include <functional>
#include <memory>

class QObject;

namespace qmtest {
struct PdfPagesViewAccess;
}

namespace stockdetail {

// One tile of a page for the worker to draw: the rows and columns `clip` of page `page` drawn
// `pageSize` pixels large. `index`, `ratio` and `generation` are the view's, handed back.
struct PdfTile {
    int page = 0;
    int index = 0;
    QSize pageSize;
    QRect clip;
    qreal ratio = 1;
    int generation = 0;
    [[nodiscard]] bool sameAs(const PdfTile &other) const
    {
        return page == other.page && index == other.index && generation == other.generation;
    }
};

// Reads one document and draws its tiles on a thread of its own, with a document object of its
// own (the PDF library's documents are not shared across threads): the main thread never waits
// on the library. The thread reads the document first, then draws what request() last asked for,
// first asked first drawn; what a later request no longer asks for is never drawn. Each result
// comes to the main thread as an event of `receiver`, so it goes with the receiver.
//
// Destroying the worker (on the main thread) never waits: nothing reaches the receiver any more,
// not even a result already on its way, what waits is dropped, and the thread ends by itself once
// the tile it draws is done, closing its document. When the application is about to quit, every
// worker's thread is told to end after the tile it draws, and is waited for up to kQuitWaitMs: a
// view still alive then keeps what it shows and gets nothing more. A thread still drawing then is
// waited for once more when the application goes, up to kLastWaitMs.
class PdfTileWorker {
public:
    // On the main thread: whether the document read here is the one the check read (its pages
    // and their sizes), and each drawn tile.
    using Loaded = std::function<void(bool ok)>;
    using Drawn = std::function<void(const PdfTile &tile, const QImage &image)>;

    // How long quitting waits for the threads, all together.
    static constexpr int kQuitWaitMs = 2000;
    // How long the last wait, when the application goes, gives a thread still drawing: as long as
    // a page may take, which is the check program's bound for reading a document or drawing
    // one page of it. No thread is then left inside the PDF library when the program's statics
    // go; one still drawing past it (a page drawn far larger than the check drew it) is left to
    // end with the process.
    static constexpr int kLastWaitMs = int(PdfCheckRun::kStepCpuTime.count());

    PdfTileWorker(QObject *receiver, const QByteArray &data, const QList<QSizeF> &pageSizes, Loaded loaded, Drawn drawn);
    ~PdfTileWorker();
    PdfTileWorker(const PdfTileWorker &) = delete;
    PdfTileWorker &operator=(const PdfTileWorker &) = delete;

    // The tiles wanted now, in the order to draw them; replaces what was asked before. A tile
    // being drawn, or drawn and on its way, is not drawn again.
    void request(const QList<PdfTile> &tiles);
    // Called by the receiver with each tile it took (it is no longer on its way).
    void delivered(const PdfTile &tile);

    // Documents being read and tiles asked for and not yet handed to their view (or dropped),
    // in the whole app.
    [[nodiscard]] static int pending();
    // Counts one more piece of work in pending() for as long as the token lives (a view's
    // request of tiles that waits for the event loop).
    [[nodiscard]] static std::shared_ptr<void> countWork();

    struct Shared;

private:
    // Tests read what waits through it (tests/support/PdfViewAccess.h).
    friend struct ::qmtest::PdfPagesViewAccess;
    // The tiles waiting to be drawn.
    [[nodiscard]] QList<PdfTile> waiting() const;
    // The wait when the application goes: every thread is told to end and waited for up to
    // kLastWaitMs.
    static void stopThreadsAtExit();

    std::shared_ptr<Shared> _shared;
};

} // namespace stockdetail
