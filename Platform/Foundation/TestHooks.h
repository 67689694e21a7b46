#pragma once

// The seams that a test replaying a whole run of the app needs in product code (the monkey,
// tests/app/monkey), in one place, so that none hides in a product class's interface. Nothing
// in the app sets a switch here: each is off until a test turns it on, and product code only
// reads the switches and reports the work it has in flight. The folders above register into
// this one (Platform/Foundation is below them all), and a test reaches every seam through
// this header alone. Main thread only, except backgroundOnCaller().
//
// The time bounds of the readers of outside bytes are here too: tests shorten or lengthen them,
// never the app.
//
// Not here: the seams other tests share with the walk (the manual animation clock, the
// market client's timings, the archive's pending writes, the request queue's counts), which
// belong to the classes they time or count.

#include <QList>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>

namespace foundation {

class TestHooks {
public:
    TestHooks() = delete;

    // ---- Work in flight --------------------------------------------------------------
    // Work the app has started where the main loop does not see it and not yet taken in:
    // a test that waits until the app is quiet waits for every kind to reach 0. A kind is
    // registered by the code that owns it when it is first made or first starts such work
    // (a kind never started has none in flight). The kinds:
    //   kPendingPictures  ui::ImageView: pictures downloading or being decoded off the main thread
    //   kPendingPdfChecks stockdetail::PdfCheckRun: check programs running, each a process
    //   kPendingPdfTiles  the PDF view's tile worker: tiles asked for and not yet posted back
    //                     (the worker registers its count under this name)
    static constexpr const char *kPendingPictures = "pictures";
    static constexpr const char *kPendingPdfChecks = "PDF checks";
    static constexpr const char *kPendingPdfTiles = "PDF tiles";

    // Registers the count of `kind`, replacing one registered before under that name.
    static void registerPendingWork(const char *kind, std::function<int()> count);
    struct Pending {
        QString kind;
        int count = 0;
    };
    // Every kind with work in flight now, in the order first registered.
    [[nodiscard]] static QList<Pending> pendingWork();
    // The work in flight of one kind (0 when it was never registered).
    [[nodiscard]] static int pendingWork(const char *kind);

    // ---- Switches --------------------------------------------------------------------
    // While on, foundation::Dispatch::background() runs its work at once on the calling
    // thread: what the work brings back is queued in the order it was sent, whatever the
    // machine's threads do.
    static void setBackgroundOnCaller(bool on);
    [[nodiscard]] static bool backgroundOnCaller(); // any thread

    // The clock (milliseconds, never going back) of the throttles made without one of their
    // own (the watch list's sort throttle); null, the default: each its own monotonic clock.
    using Clock = std::function<qint64()>;
    static void setThrottleClock(Clock clock);
    [[nodiscard]] static const Clock &throttleClock();

    // Whether web views may load the browser engine's module (true by default). Turned off
    // before the first web view, the views made then stay empty, as when the module is
    // missing, and none of the engine's processes starts.
    static void setWebEngineAllowed(bool allowed);
    [[nodiscard]] static bool webEngineAllowed();

    // While on, the system's process list tells no process's CPU time, as where /proc is not
    // mounted or cannot be read: stockdetail::PdfCheckRun then bounds its program by wall time.
    static void setProcessCpuTimeHidden(bool hidden);
    [[nodiscard]] static bool processCpuTimeHidden();

    // ---- Time bounds -----------------------------------------------------------------
    // The time bounds of readers of outside bytes that a test must reach within its own
    // time, or that a slow (sanitized) build must not reach before the bound under test. A
    // reader asks timeBound() with its own bound each time it starts; a bound set here
    // under its name replaces it. The names:
    //   kTextFileIdleTime  stockdetail::TextReaderScreen: the news text file's time without a byte
    //   kTextFileTime      stockdetail::TextReaderScreen: the news text file's whole download
    //   kDocumentTime      stockdetail::DocumentReaderScreen: a PDF's whole download
    //   kPdfCheckTime      stockdetail::DocumentReaderScreen: the check program's CPU time for reading a PDF or one page
    //   kLastWaitTime      foundation::Dispatch: the application's end waiting for its pools' work
    static constexpr const char *kTextFileIdleTime = "text file idle";
    static constexpr const char *kTextFileTime = "text file";
    static constexpr const char *kDocumentTime = "document";
    static constexpr const char *kPdfCheckTime = "PDF check";
    static constexpr const char *kLastWaitTime = "last wait";

    // A bound of zero or less gives the reader its own bound back.
    static void setTimeBound(const char *name, std::chrono::milliseconds bound);
    [[nodiscard]] static std::chrono::milliseconds timeBound(const char *name, std::chrono::milliseconds own);
    // Every reader's own bound back.
    static void clearTimeBounds();
};

} // namespace foundation
