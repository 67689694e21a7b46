#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <QElapsedTimer>

#include <chrono>
#include <functional>
#include <optional>

class QProcess;
class QTimer;

namespace stockdetail {

// Why a document is not shown.
enum class PdfRefusal {
    None,
    NotPdf,       // no PDF, or a page without a size
    TooManyPages, // more than kMaxPdfPages
    TooLong,      // the pages together taller than kMaxPdfAspect widths
    TooSlow,      // its reading took more work than the check's bounds
    Unreadable,   // its reading crashed, or the check program could not run
};
[[nodiscard]] const char *pdfRefusalText(PdfRefusal refusal);

// The longest reports and annual statements have a few hundred pages.
inline constexpr int kMaxPdfPages = 1000;
// The sum over the pages of height / width: a thousand A4 pages are 1,414, one page of
// 1 x 14,400 points (the largest a PDF page can be) is 14,400. Past it the scrolled
// content would outgrow what a widget can be.
inline constexpr qreal kMaxPdfAspect = 20000;
// Keyword matches whose rectangles are kept; past it they are still counted.
inline constexpr int kMaxPdfMatchRects = 10000;

// What the check of a document found: its pages' sizes (points) and the matches of the
// keyword, in page points, page by page.
struct PdfCheck {
    PdfRefusal refusal = PdfRefusal::Unreadable;
    QList<QSizeF> pageSizes;
    QList<QList<QRectF>> matches;
    int matchCount = 0;
};

// What the check tells as it goes: the pages' sizes once the document is read and held to the
// bounds, then each page once the keyword was searched on it and it was drawn, first page first.
struct PdfCheckSteps {
    std::function<void(const QList<QSizeF> &pageSizes)> sized;
    std::function<void(int page, const QList<QRectF> &rects, int matches)> pageChecked;
};

// The check itself, which the check program runs on a document from outside: the PDF
// library reads it, its pages are held to the bounds above, and page by page the keyword is
// searched (case-insensitive; an empty one finds nothing) and the page is drawn once, small, so
// that every page's drawing is known to end. This may take any time and memory for a
// hostile file: it runs in the check program only, never in the app's own process.
[[nodiscard]] PdfCheck checkPdf(const QByteArray &data, const QString &keyword, const PdfCheckSteps &steps = {});

// The check program's input (the document and the keyword), and its read, which refuses what
// is not one whole message.
[[nodiscard]] QByteArray encodePdfCheckInput(const QByteArray &data, const QString &keyword);
[[nodiscard]] bool decodePdfCheckInput(const QByteArray &input, QByteArray *data, QString *keyword);

// The program's answer comes as it checks, in frames: a first one that names the message, the
// pages' sizes, each page checked, and an end with the refusal (None: every page checked).
[[nodiscard]] QByteArray pdfCheckAnswerStart();
[[nodiscard]] QByteArray pdfCheckSizesFrame(const QList<QSizeF> &pageSizes);
[[nodiscard]] QByteArray pdfCheckPageFrame(int page, const QList<QRectF> &rects, int matches);
[[nodiscard]] QByteArray pdfCheckEndFrame(PdfRefusal refusal);
// A whole answer for `check`, and the read of one (nullopt unless it is one whole answer within
// the bounds).
[[nodiscard]] QByteArray encodePdfCheck(const PdfCheck &check);
[[nodiscard]] std::optional<PdfCheck> decodePdfCheck(const QByteArray &answer);

// The app's read of an answer as its bytes come: what it holds so far, held to the bounds the
// program checked (the app lays out and marks only that). Anything else (frames out of order,
// past the bounds, bytes after the end) breaks it for good.
class PdfCheckAnswer {
public:
    // Reads the whole frames in `bytes` and those before; false once broken.
    bool read(const QByteArray &bytes);
    [[nodiscard]] bool broken() const { return _broken; }
    [[nodiscard]] bool sized() const { return _sized; }
    [[nodiscard]] bool ended() const { return _ended; }
    // The pages checked so far, first page first.
    [[nodiscard]] int pagesChecked() const { return _pagesChecked; }
    // Its sizes, and the matches of the pages checked so far (an empty list for each page not
    // yet checked); once ended, the refusal.
    [[nodiscard]] const PdfCheck &check() const { return _check; }

private:
    bool readFrame(const QByteArray &frame);
    bool fail();

    QByteArray _pending;
    PdfCheck _check;
    bool _started = false;
    bool _sized = false;
    bool _ended = false;
    bool _broken = false;
    int _pagesChecked = 0;
    qsizetype _rects = 0;
};

// Runs the check program ("quillmere-pdf-check", next to the app or in one of Qt's library
// paths) on one document, so that a file that makes the PDF library spin, crash or eat
// memory costs that process and not the app. Its reading is bounded by the work the library
// does, not by the time it waits for a processor on a busy machine: the program is killed
// (TooSlow) when reading the document, or one page, takes more than a step's CPU time, when
// the whole check takes more than kMaxCpuTime, or when it shows no progress for kStallTime
// (a program that neither works nor ends). Where the system tells no CPU time (no /proc), the
// program's wall time bounds it instead, and the log says so. Its memory is bounded, its answer
// read up to kMaxAnswerBytes.
//
// The program runs in a process group of its own. The check ends with the program's whole
// answer, whether or not the program has ended by then; the end of the check (also a refusal,
// or the run's destruction) kills the whole group, so nothing the program started outlives it.
// The program also goes when the app does.
//
// sized() comes once the program has read the document and its page sizes, pagesChecked() as
// pages are checked (first page first), finished() once at the end, with the whole check or
// the refusal; all on the main thread. A document refused after sized() is refused all the
// same. Destroying the run first kills the program and never emits.
class PdfCheckRun : public QObject {
    Q_OBJECT
public:
    // The most CPU time that reading the document, or checking one page, may take.
    static constexpr std::chrono::milliseconds kStepCpuTime{5000};
    // The most CPU time of the whole check: a thousand pages at their normal pace take well
    // under a tenth of it.
    static constexpr std::chrono::milliseconds kMaxCpuTime{120000};
    // The longest wall time without progress, for a program that neither works nor ends.
    static constexpr std::chrono::milliseconds kStallTime{180000};
    // How often the program's CPU time is read.
    static constexpr std::chrono::milliseconds kPollInterval{100};
    static constexpr qint64 kMaxAnswerBytes = 2LL * 1024 * 1024;
    // The program's address space: ample for the largest document the reader downloads.
    static constexpr qint64 kMaxProgramMemory = 2LL * 1024 * 1024 * 1024;

    explicit PdfCheckRun(QObject *parent = nullptr);
    ~PdfCheckRun() override;

    // `stepCpuTime` bounds the reading of the document and of each page.
    void start(const QByteArray &data, const QString &keyword, std::chrono::milliseconds stepCpuTime = kStepCpuTime);
    [[nodiscard]] bool isRunning() const { return _process != nullptr; }
    // What the program told so far (sizes, and the matches of the pages checked).
    [[nodiscard]] const PdfCheck &progress() const { return _answer.check(); }

    // Where the check program is looked for, first found first.
    [[nodiscard]] static QStringList programCandidates();
    // The CPU time process `pid` has used, from the system's process list; nullopt where there
    // is none.
    [[nodiscard]] static std::optional<std::chrono::milliseconds> processCpuTime(qint64 pid);

signals:
    void sized(const QList<QSizeF> &pageSizes);
    void pagesChecked(int pages);
    void finished(const stockdetail::PdfCheck &check);

private:
    void end(const PdfCheck &check);
    void refuseAsTooSlow(const QString &why);
    // Ends the program if it still runs, reaps it and lets it go.
    void releaseProgram();
    void readAnswer();
    void processFinished();
    void poll();
    // The program's CPU time now; nullopt where the system tells none.
    [[nodiscard]] std::optional<std::chrono::milliseconds> programCpuTime() const;
    void progressed();

    // What bounds the program's work: its CPU time, or, once the system told none, its wall time.
    enum class Clock { Cpu, Wall };

    QProcess *_process = nullptr; // while the program runs
    qint64 _group = 0;            // the program's process group, while it is the run's
    Clock _clock = Clock::Cpu;
    QTimer *_poll = nullptr;
    PdfCheckAnswer _answer;
    qint64 _answerBytes = 0;
    bool _tooLarge = false;
    std::chrono::milliseconds _stepCpuTime = kStepCpuTime;
    QElapsedTimer _started;
    QElapsedTimer _sinceProgress;
    std::chrono::milliseconds _cpuAtProgress{0};
};

} // namespace stockdetail
