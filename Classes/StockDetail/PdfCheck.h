#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <chrono>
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
    TooSlow,      // its reading took longer than the check's deadline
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

// The check itself, which the check program runs on a document from outside: the PDF
// library reads it, its pages are held to the bounds above, the keyword is searched
// (case-insensitive; an empty one finds nothing) and every page is drawn once, small, so
// that every page's drawing is known to end. This may take any time and memory for a
// hostile file: it runs in the check program only, never in the app's own process.
[[nodiscard]] PdfCheck checkPdf(const QByteArray &data, const QString &keyword);

// The check program's input (the document and the keyword) and answer, and their reads.
// A read refuses what is not one whole message.
[[nodiscard]] QByteArray encodePdfCheckInput(const QByteArray &data, const QString &keyword);
[[nodiscard]] bool decodePdfCheckInput(const QByteArray &input, QByteArray *data, QString *keyword);
[[nodiscard]] QByteArray encodePdfCheck(const PdfCheck &check);
[[nodiscard]] std::optional<PdfCheck> decodePdfCheck(const QByteArray &answer);

// Runs the check program ("quillmere-pdf-check", next to the app or in one of Qt's library
// paths) on one document, so that a file that makes the PDF library spin, crash or eat
// memory costs that process and not the app: it is killed at the deadline (TooSlow), its
// memory is bounded, its answer is read up to kMaxAnswerBytes. finished() comes once, on
// the main thread; destroying the run first kills the program and never emits.
class PdfCheckRun : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDeadline{5000};
    static constexpr qint64 kMaxAnswerBytes = 2LL * 1024 * 1024;
    // The program's address space: ample for the largest document the reader downloads.
    static constexpr qint64 kMaxProgramMemory = 2LL * 1024 * 1024 * 1024;

    explicit PdfCheckRun(QObject *parent = nullptr);
    ~PdfCheckRun() override;

    void start(const QByteArray &data, const QString &keyword, std::chrono::milliseconds deadline = kDeadline);
    [[nodiscard]] bool isRunning() const { return _process != nullptr; }

    // Where the check program is looked for, first found first.
    [[nodiscard]] static QStringList programCandidates();

signals:
    void finished(const stockdetail::PdfCheck &check);

private:
    void end(const PdfCheck &check);
    // Ends the program if it still runs, reaps it and lets it go.
    void releaseProgram();
    void processFinished();

    QProcess *_process = nullptr; // while the program runs
    QTimer *_deadline = nullptr;
    QByteArray _answer;
    bool _tooLarge = false;
};

} // namespace stockdetail
