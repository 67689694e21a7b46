#include "Classes/StockDetail/PdfCheck.h"

#include "Platform/Foundation/ProgramFiles.h"
#include "Platform/Foundation/TestHooks.h"

#include <QDataStream>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QProcess>
#include <QTimer>

#include <sys/resource.h>

#include <cmath>

namespace stockdetail {

namespace {

Q_LOGGING_CATEGORY(lcPdfCheck, "qm.stockdetail.pdfcheck")

constexpr char kProgramName[] = "quillmere-pdf-check";
// The first words of the program's input and answer: a message of another kind (or of
// another version of the program) is no message.
constexpr char kInputMagic[] = "qm-pdf-check-input 1";
constexpr char kAnswerMagic[] = "qm-pdf-check-answer 1";
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

// Checks running in the app (main thread only), told to tests that wait until the app is quiet.
int &running()
{
    static int count = [] {
        foundation::TestHooks::registerPendingWork(foundation::TestHooks::kPendingPdfChecks, [] { return running(); });
        return 0;
    }();
    return count;
}

bool underSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace

const char *pdfRefusalText(PdfRefusal refusal)
{
    switch (refusal) {
    case PdfRefusal::None:
        return "none";
    case PdfRefusal::NotPdf:
        return "not a readable PDF";
    case PdfRefusal::TooManyPages:
        return "too many pages";
    case PdfRefusal::TooLong:
        return "pages too long";
    case PdfRefusal::TooSlow:
        return "took too long to read";
    case PdfRefusal::Unreadable:
        return "its reading failed";
    }
    return "";
}

QByteArray encodePdfCheckInput(const QByteArray &data, const QString &keyword)
{
    QByteArray input;
    QDataStream out(&input, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << QByteArray(kInputMagic) << keyword << data;
    return input;
}

bool decodePdfCheckInput(const QByteArray &input, QByteArray *data, QString *keyword)
{
    QDataStream in(input);
    in.setVersion(kStreamVersion);
    QByteArray magic;
    in >> magic >> *keyword >> *data;
    return in.status() == QDataStream::Ok && magic == kInputMagic && in.atEnd();
}

QByteArray encodePdfCheck(const PdfCheck &check)
{
    QByteArray answer;
    QDataStream out(&answer, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << QByteArray(kAnswerMagic) << qint32(check.refusal) << check.pageSizes << check.matches
        << qint32(check.matchCount);
    return answer;
}

std::optional<PdfCheck> decodePdfCheck(const QByteArray &answer)
{
    QDataStream in(answer);
    in.setVersion(kStreamVersion);
    QByteArray magic;
    in >> magic;
    if (in.status() != QDataStream::Ok || magic != kAnswerMagic)
        return std::nullopt;
    PdfCheck check;
    qint32 refusal = -1;
    qint32 matchCount = -1;
    in >> refusal >> check.pageSizes >> check.matches >> matchCount;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    if (refusal < int(PdfRefusal::None) || refusal > int(PdfRefusal::Unreadable) || matchCount < 0)
        return std::nullopt;
    check.refusal = PdfRefusal(refusal);
    check.matchCount = matchCount;
    if (check.refusal != PdfRefusal::None)
        return check;
    // What the app lays out and marks must be within the bounds the program checked.
    if (check.pageSizes.isEmpty() || check.pageSizes.size() > kMaxPdfPages
        || check.matches.size() != check.pageSizes.size())
        return std::nullopt;
    qreal aspect = 0;
    for (const QSizeF &size : std::as_const(check.pageSizes)) {
        if (!(size.width() > 0 && size.height() > 0) || !std::isfinite(size.width()) || !std::isfinite(size.height()))
            return std::nullopt;
        aspect += size.height() / size.width();
    }
    if (aspect > kMaxPdfAspect)
        return std::nullopt;
    qsizetype rects = 0;
    for (const QList<QRectF> &page : std::as_const(check.matches))
        rects += page.size();
    if (rects > kMaxPdfMatchRects)
        return std::nullopt;
    return check;
}

PdfCheckRun::PdfCheckRun(QObject *parent)
    : QObject(parent)
    , _deadline(new QTimer(this))
{
    _deadline->setSingleShot(true);
    connect(_deadline, &QTimer::timeout, this, [this] {
        qCWarning(lcPdfCheck) << "document still being read after the deadline: given up";
        PdfCheck check;
        check.refusal = PdfRefusal::TooSlow;
        end(check);
    });
}

PdfCheckRun::~PdfCheckRun()
{
    // Nothing of the program reaches this object again; it goes with it.
    releaseProgram();
}

QStringList PdfCheckRun::programCandidates()
{
    return foundation::programFileCandidates(QString::fromLatin1(kProgramName));
}

void PdfCheckRun::start(const QByteArray &data, const QString &keyword, std::chrono::milliseconds deadline)
{
    Q_ASSERT(!_process);
    QString program;
    for (const QString &candidate : programCandidates()) {
        if (QFileInfo(candidate).isExecutable()) {
            program = candidate;
            break;
        }
    }
    if (program.isEmpty()) {
        qCWarning(lcPdfCheck) << "no check program" << kProgramName << "in" << programCandidates();
        // Answered as a program that could not run would be: after the caller's turn.
        QTimer::singleShot(0, this, [this] { emit finished(PdfCheck{}); });
        return;
    }
    _answer.clear();
    _tooLarge = false;
    _process = new QProcess(this);
    ++running();
    _process->setProgram(program);
    _process->setStandardErrorFile(QProcess::nullDevice());
    if (!underSanitizer()) {
        // The sanitizers reserve far more address space than this; their runs go without.
        _process->setChildProcessModifier([] {
            const rlimit memory{rlim_t(kMaxProgramMemory), rlim_t(kMaxProgramMemory)};
            setrlimit(RLIMIT_AS, &memory);
        });
    }
    connect(_process, &QProcess::readyReadStandardOutput, this, [this] {
        _answer += _process->readAllStandardOutput();
        if (_answer.size() > kMaxAnswerBytes) {
            _tooLarge = true;
            _process->kill();
        }
    });
    connect(_process, &QProcess::finished, this, &PdfCheckRun::processFinished);
    connect(_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            qCWarning(lcPdfCheck) << "the check program did not start:" << _process->errorString();
            end(PdfCheck{});
        }
    });
    _deadline->start(deadline);
    _process->start(QIODevice::ReadWrite);
    if (!_process)
        return; // it did not start, and finished() has been emitted
    _process->write(encodePdfCheckInput(data, keyword));
    _process->closeWriteChannel();
}

void PdfCheckRun::processFinished()
{
    _answer += _process->readAllStandardOutput();
    PdfCheck check;
    if (_process->exitStatus() != QProcess::NormalExit || _process->exitCode() != 0 || _tooLarge) {
        qCWarning(lcPdfCheck) << "the check program failed on the document:" << _process->exitStatus()
                              << _process->exitCode() << (_tooLarge ? "(answer too large)" : "");
    } else if (const std::optional<PdfCheck> answer = decodePdfCheck(_answer)) {
        check = *answer;
    } else {
        qCWarning(lcPdfCheck) << "the check program's answer is unreadable:" << _answer.size() << "bytes";
    }
    end(check);
}

void PdfCheckRun::releaseProgram()
{
    if (!_process)
        return;
    --running();
    _process->disconnect(this);
    if (_process->state() != QProcess::NotRunning) {
        // Killed, the program is gone within milliseconds: reaped here, so that no
        // process outlives the run.
        _process->kill();
        _process->waitForFinished(1000);
    }
    // This may run inside one of the process's own signals.
    _process->deleteLater();
    _process = nullptr;
}

void PdfCheckRun::end(const PdfCheck &check)
{
    releaseProgram();
    _deadline->stop();
    _answer.clear();
    emit finished(check);
}

} // namespace stockdetail
