#include "Classes/StockDetail/PdfTileWorker.h"

#include "Classes/StockDetail/PdfDocumentBackend.h"
#include "Platform/Foundation/TestHooks.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

namespace stockdetail {

namespace {

std::atomic<int> gPending{0};

// One piece of work counted in pending() from when it is asked for until its result is handled
// on the main thread or dropped (the event carrying it goes with its receiver).
struct PendingWork {
    PendingWork() { ++gPending; }
    ~PendingWork() { --gPending; }
    PendingWork(const PendingWork &) = delete;
    PendingWork &operator=(const PendingWork &) = delete;
};
using Pending = std::shared_ptr<PendingWork>;

struct Job {
    PdfTile tile;
    Pending pending;
};

// The workers' threads that have not ended (main thread only).
QList<QPointer<QThread>> &liveThreads()
{
    static QList<QPointer<QThread>> threads;
    return threads;
}

// A thread ends within the tile it draws; the application waits for that rather than leave one
// inside the PDF library while the program's statics go.
void waitForThreads()
{
    for (const QPointer<QThread> &thread : std::as_const(liveThreads())) {
        if (thread) {
            thread->wait();
            delete thread.data();
        }
    }
    liveThreads().clear();
}

bool sameSizes(const PdfDocumentBackend &document, const QList<QSizeF> &sizes)
{
    if (document.pageCount() != sizes.size())
        return false;
    for (int page = 0; page < sizes.size(); ++page) {
        const QSizeF read = document.pagePointSize(page);
        if (std::abs(read.width() - sizes.at(page).width()) > 0.01 || std::abs(read.height() - sizes.at(page).height()) > 0.01)
            return false;
    }
    return true;
}

} // namespace

struct PdfTileWorker::Shared {
    QByteArray data;
    QList<QSizeF> pageSizes;
    Loaded loaded;
    Drawn drawn;

    mutable QMutex mutex;
    QWaitCondition wake;
    QObject *receiver = nullptr; // null once the worker is destroyed: nothing is posted then
    QList<Job> queue;
    std::optional<PdfTile> drawing;
    QList<PdfTile> onTheirWay;
    Pending loading;

    // Posts `call` to the receiver while there is one; false when it is gone.
    template <typename Call>
    bool post(Call &&call)
    {
        QMutexLocker lock(&mutex);
        if (!receiver)
            return false;
        QMetaObject::invokeMethod(receiver, std::forward<Call>(call), Qt::QueuedConnection);
        return true;
    }

    void run();
};

void PdfTileWorker::Shared::run()
{
    // The document reads from the buffer for as long as it is open: the buffer goes after it.
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<PdfDocumentBackend> document = makePdfDocumentBackend();
    const bool ok = document && document->load(&buffer) && sameSizes(*document, pageSizes);
    Pending loadDone;
    {
        QMutexLocker lock(&mutex);
        loadDone = std::move(loading);
    }
    post([loaded = loaded, ok, loadDone] { loaded(ok); });
    loadDone.reset();
    while (ok) {
        Job job;
        {
            QMutexLocker lock(&mutex);
            while (receiver && queue.isEmpty())
                wake.wait(&mutex);
            if (!receiver)
                break;
            job = queue.takeFirst();
            drawing = job.tile;
        }
        QImage image = document->render(job.tile.page, job.tile.pageSize, job.tile.clip);
        QMutexLocker lock(&mutex);
        drawing.reset();
        if (!receiver)
            break;
        onTheirWay.append(job.tile);
        QMetaObject::invokeMethod(
            receiver,
            [drawn = drawn, tile = job.tile, image = std::move(image), pending = std::move(job.pending)] {
                drawn(tile, image);
            },
            Qt::QueuedConnection);
    }
    if (document)
        document->close();
}

PdfTileWorker::PdfTileWorker(QObject *receiver, const QByteArray &data, const QList<QSizeF> &pageSizes, Loaded loaded,
                             Drawn drawn)
    : _shared(std::make_shared<Shared>())
{
    static const bool counted = [] {
        foundation::TestHooks::registerPendingWork(foundation::TestHooks::kPendingPdfTiles, [] { return pending(); });
        return true;
    }();
    Q_UNUSED(counted);
    _shared->data = data;
    _shared->pageSizes = pageSizes;
    _shared->loaded = std::move(loaded);
    _shared->drawn = std::move(drawn);
    _shared->receiver = receiver;
    _shared->loading = std::make_shared<PendingWork>();
    QThread *thread = QThread::create([shared = _shared] { shared->run(); });
    thread->setObjectName(QStringLiteral("pdf tiles"));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    static const bool waitedForAtExit = [] {
        qAddPostRoutine(waitForThreads);
        return true;
    }();
    Q_UNUSED(waitedForAtExit);
    liveThreads().removeAll(QPointer<QThread>());
    liveThreads().append(thread);
    thread->start();
}

PdfTileWorker::~PdfTileWorker()
{
    QMutexLocker lock(&_shared->mutex);
    _shared->receiver = nullptr;
    _shared->queue.clear();
    _shared->onTheirWay.clear();
    _shared->wake.wakeAll();
}

void PdfTileWorker::request(const QList<PdfTile> &tiles)
{
    QList<Job> kept;
    QMutexLocker lock(&_shared->mutex);
    for (const PdfTile &tile : tiles) {
        const auto same = [&tile](const PdfTile &other) { return other.sameAs(tile); };
        if ((_shared->drawing && _shared->drawing->sameAs(tile))
            || std::any_of(_shared->onTheirWay.cbegin(), _shared->onTheirWay.cend(), same))
            continue;
        const auto queued = std::find_if(_shared->queue.begin(), _shared->queue.end(),
                                         [&tile](const Job &job) { return job.tile.sameAs(tile); });
        kept.append(queued != _shared->queue.end() ? std::move(*queued) : Job{tile, std::make_shared<PendingWork>()});
    }
    // What is no longer asked for is dropped here, with its count.
    _shared->queue = std::move(kept);
    if (!_shared->queue.isEmpty())
        _shared->wake.wakeAll();
}

void PdfTileWorker::delivered(const PdfTile &tile)
{
    QMutexLocker lock(&_shared->mutex);
    _shared->onTheirWay.removeIf([&tile](const PdfTile &other) { return other.sameAs(tile); });
}

QList<PdfTile> PdfTileWorker::waiting() const
{
    QList<PdfTile> tiles;
    QMutexLocker lock(&_shared->mutex);
    for (const Job &job : std::as_const(_shared->queue))
        tiles.append(job.tile);
    return tiles;
}

int PdfTileWorker::pending()
{
    return gPending.load();
}

std::shared_ptr<void> PdfTileWorker::countWork()
{
    return std::make_shared<PendingWork>();
}

} // namespace stockdetail
