#include "Classes/StockDetail/PdfTileWorker.h"

#include "Classes/StockDetail/PdfDocumentBackend.h"
#include "Platform/Foundation/TestHooks.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>

namespace stockdetail {

namespace {

Q_LOGGING_CATEGORY(lcPdfTiles, "qm.stockdetail.pdftiles")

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

// A worker's thread that has not ended, and what it shares with its worker (main thread only).
struct LiveThread {
    QPointer<QThread> thread;
    std::weak_ptr<PdfTileWorker::Shared> shared;
};

QList<LiveThread> &liveThreads()
{
    static QList<LiveThread> threads;
    return threads;
}

// Tells every thread to end after the tile it draws, waits for them until `deadline` and lets
// go of those that ended; the others stay for a later wait. Quitting never hangs on a hostile
// page.
[[nodiscard]] int stopThreads(QDeadlineTimer deadline);

// Stops the threads when the application is about to quit: the views (and so their workers)
// may outlive the event loop, and a thread waiting for its view's next request ends only when
// told. Once per application object.
void stopThreadsWhenQuitting()
{
    static QPointer<QCoreApplication> watched;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || watched == application)
        return;
    watched = application;
    QObject::connect(application, &QCoreApplication::aboutToQuit, application, [] {
        if (const int running = stopThreads(QDeadlineTimer(PdfTileWorker::kQuitWaitMs)))
            qCInfo(lcPdfTiles) << running << "tile thread(s) still drawing when quitting: waited for again at exit";
    });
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

struct PdfTileWorker::Shared : std::enable_shared_from_this<PdfTileWorker::Shared> {
    QByteArray data;
    QList<QSizeF> pageSizes;
    Loaded loaded;
    Drawn drawn;

    mutable QMutex mutex;
    QWaitCondition wake;
    QObject *receiver = nullptr; // null once the worker is destroyed: nothing is posted then
    bool stopped = false;        // the application quits: the thread ends, nothing more is asked
    QList<Job> queue;
    std::optional<PdfTile> drawing;
    QList<PdfTile> onTheirWay;
    Pending loading;

    // Whether the thread still works for a receiver (with the mutex held).
    [[nodiscard]] bool working() const { return receiver && !stopped; }

    // With the mutex held and while working(): posts `call` to the receiver. It runs only if the
    // worker is still there when the receiver takes it: the receiver may have replaced the
    // worker (another document) while the call waited in its queue.
    template <typename Call>
    void postLocked(Call &&call)
    {
        QMetaObject::invokeMethod(
            receiver,
            [self = shared_from_this(), call = std::forward<Call>(call)]() mutable {
                if (self->workerAlive())
                    call();
            },
            Qt::QueuedConnection);
    }

    // On the main thread: whether the worker that asked is still there.
    [[nodiscard]] bool workerAlive() const
    {
        QMutexLocker lock(&mutex);
        return receiver != nullptr;
    }

    // Ends the thread after the tile it draws; what waits is dropped.
    void stop()
    {
        QMutexLocker lock(&mutex);
        stopped = true;
        queue.clear();
        wake.wakeAll();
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
        if (working())
            postLocked([loaded = loaded, ok, loadDone] { loaded(ok); });
    }
    loadDone.reset();
    while (ok) {
        Job job;
        {
            QMutexLocker lock(&mutex);
            while (working() && queue.isEmpty())
                wake.wait(&mutex);
            if (!working())
                break;
            job = queue.takeFirst();
            drawing = job.tile;
        }
        QImage image = document->render(job.tile.page, job.tile.pageSize, job.tile.clip);
        QMutexLocker lock(&mutex);
        drawing.reset();
        if (!working())
            break;
        onTheirWay.append(job.tile);
        postLocked([drawn = drawn, tile = job.tile, image = std::move(image), pending = std::move(job.pending)] {
            drawn(tile, image);
        });
    }
    if (document)
        document->close();
}

namespace {

int stopThreads(QDeadlineTimer deadline)
{
    for (const LiveThread &live : std::as_const(liveThreads())) {
        if (const std::shared_ptr<PdfTileWorker::Shared> shared = live.shared.lock())
            shared->stop();
    }
    QList<LiveThread> running;
    for (const LiveThread &live : std::as_const(liveThreads())) {
        if (!live.thread)
            continue;
        if (live.thread->wait(deadline))
            delete live.thread.data();
        else
            running.append(live);
    }
    liveThreads() = running;
    return int(running.size());
}

} // namespace

void PdfTileWorker::stopThreadsAtExit()
{
    // Also when the application goes without an event loop that quit: the last chance to stop a
    // thread before the program's statics go.
    if (const int running = stopThreads(QDeadlineTimer(kLastWaitMs)))
        qCWarning(lcPdfTiles) << running << "tile thread(s) still drawing at exit: left to end with the process";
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
    static const bool stoppedAtExit = [] {
        qAddPostRoutine(stopThreadsAtExit);
        return true;
    }();
    Q_UNUSED(stoppedAtExit);
    stopThreadsWhenQuitting();
    liveThreads().removeIf([](const LiveThread &live) { return live.thread.isNull(); });
    liveThreads().append(LiveThread{thread, _shared});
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
    // Quitting: the thread draws nothing more.
    if (_shared->stopped)
        return;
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
