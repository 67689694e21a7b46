#include "Classes/StockDetail/PdfCheck.h"

#include "Platform/Foundation/ProgramFiles.h"
#include "Platform/Foundation/TestHooks.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QtEndian>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace stockdetail {

namespace {

Q_LOGGING_CATEGORY(lcPdfCheck, "qm.stockdetail.pdfcheck")

constexpr char kProgramName[] = "quillmere-pdf-check";
// The first words of the program's input and answer: a message of another kind (or of
// another version of the program) is no message.
constexpr char kInputMagic[] = "qm-pdf-check-input 1";
constexpr char kAnswerMagic[] = "qm-pdf-check-answer 2";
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

namespace {

enum class FrameKind : qint32 { Sizes = 1, Page = 2, End = 3 };
// A frame's four bytes of length (big-endian), then its body.
constexpr int kLengthBytes = sizeof(quint32);

QByteArray frame(const QByteArray &body)
{
    QByteArray bytes(kLengthBytes, Qt::Uninitialized);
    qToBigEndian(quint32(body.size()), bytes.data());
    return bytes + body;
}

template <typename... Fields>
QByteArray frameOf(FrameKind kind, const Fields &...fields)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << qint32(kind);
    (out << ... << fields);
    return frame(body);
}

} // namespace

QByteArray pdfCheckAnswerStart()
{
    return frame(QByteArray(kAnswerMagic));
}

QByteArray pdfCheckSizesFrame(const QList<QSizeF> &pageSizes)
{
    return frameOf(FrameKind::Sizes, pageSizes);
}

QByteArray pdfCheckPageFrame(int page, const QList<QRectF> &rects, int matches)
{
    return frameOf(FrameKind::Page, qint32(page), rects, qint32(matches));
}

QByteArray pdfCheckEndFrame(PdfRefusal refusal)
{
    return frameOf(FrameKind::End, qint32(refusal));
}

QByteArray encodePdfCheck(const PdfCheck &check)
{
    QByteArray answer = pdfCheckAnswerStart();
    if (check.refusal == PdfRefusal::None) {
        answer += pdfCheckSizesFrame(check.pageSizes);
        for (int page = 0; page < check.matches.size(); ++page) {
            // The pages' counts add up to the document's: the last page takes what the
            // rectangles do not tell.
            qsizetype before = 0;
            for (int earlier = 0; earlier < page; ++earlier)
                before += check.matches.at(earlier).size();
            const bool last = page == check.matches.size() - 1;
            const int count = last ? int(check.matchCount - before) : int(check.matches.at(page).size());
            answer += pdfCheckPageFrame(page, check.matches.at(page), count);
        }
    }
    answer += pdfCheckEndFrame(check.refusal);
    return answer;
}

std::optional<PdfCheck> decodePdfCheck(const QByteArray &answer)
{
    PdfCheckAnswer read;
    if (!read.read(answer) || !read.ended())
        return std::nullopt;
    return read.check();
}

bool PdfCheckAnswer::fail()
{
    _broken = true;
    _pending.clear();
    return false;
}

bool PdfCheckAnswer::read(const QByteArray &bytes)
{
    if (_broken)
        return false;
    _pending += bytes;
    qsizetype at = 0;
    while (_pending.size() - at >= kLengthBytes) {
        const quint32 length = qFromBigEndian<quint32>(_pending.constData() + at);
        if (length > quint32(PdfCheckRun::kMaxAnswerBytes))
            return fail();
        if (_pending.size() - at - kLengthBytes < qsizetype(length))
            break;
        if (!readFrame(_pending.mid(at + kLengthBytes, length)))
            return fail();
        at += kLengthBytes + length;
    }
    _pending.remove(0, at);
    // Nothing comes after the end.
    if (_ended && !_pending.isEmpty())
        return fail();
    return true;
}

bool PdfCheckAnswer::readFrame(const QByteArray &body)
{
    if (_ended)
        return false;
    if (!_started) {
        _started = body == kAnswerMagic;
        return _started;
    }
    QDataStream in(body);
    in.setVersion(kStreamVersion);
    qint32 kind = 0;
    in >> kind;
    switch (FrameKind(kind)) {
    case FrameKind::Sizes: {
        QList<QSizeF> sizes;
        in >> sizes;
        if (_sized || in.status() != QDataStream::Ok || !in.atEnd())
            return false;
        if (sizes.isEmpty() || sizes.size() > kMaxPdfPages)
            return false;
        qreal aspect = 0;
        for (const QSizeF &size : std::as_const(sizes)) {
            if (!(size.width() > 0 && size.height() > 0) || !std::isfinite(size.width())
                || !std::isfinite(size.height()))
                return false;
            aspect += size.height() / size.width();
        }
        if (aspect > kMaxPdfAspect)
            return false;
        _sized = true;
        _check.pageSizes = sizes;
        _check.matches = QList<QList<QRectF>>(sizes.size());
        _check.matchCount = 0;
        return true;
    }
    case FrameKind::Page: {
        qint32 page = -1;
        QList<QRectF> rects;
        qint32 matches = -1;
        in >> page >> rects >> matches;
        if (!_sized || in.status() != QDataStream::Ok || !in.atEnd())
            return false;
        if (page != _pagesChecked || page >= _check.pageSizes.size())
            return false;
        // A match may take several rectangles (one a line it spans, or more).
        if (matches < 0 || matches > std::numeric_limits<int>::max() - _check.matchCount)
            return false;
        _rects += rects.size();
        if (_rects > kMaxPdfMatchRects)
            return false;
        _check.matches[page] = rects;
        _check.matchCount += matches;
        ++_pagesChecked;
        return true;
    }
    case FrameKind::End: {
        qint32 refusal = -1;
        in >> refusal;
        if (in.status() != QDataStream::Ok || !in.atEnd())
            return false;
        if (refusal < int(PdfRefusal::None) || refusal > int(PdfRefusal::Unreadable))
            return false;
        // A document passes only with every page checked.
        if (PdfRefusal(refusal) == PdfRefusal::None && !(_sized && _pagesChecked == _check.pageSizes.size()))
            return false;
        _ended = true;
        _check.refusal = PdfRefusal(refusal);
        if (_check.refusal != PdfRefusal::None) {
            _check.pageSizes.clear();
            _check.matches.clear();
            _check.matchCount = 0;
        }
        return true;
    }
    }
    return false;
}

PdfCheckRun::PdfCheckRun(QObject *parent)
    : QObject(parent)
    , _poll(new QTimer(this))
{
    connect(_poll, &QTimer::timeout, this, &PdfCheckRun::poll);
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

std::optional<std::chrono::milliseconds> PdfCheckRun::processCpuTime(qint64 pid)
{
    if (foundation::TestHooks::processCpuTimeHidden())
        return std::nullopt;
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "pid (name) state ...": the name may hold spaces and parentheses; the fields after its
    // last ')' start with the state (field 3); user and system time are fields 14 and 15.
    const QByteArray stat = file.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    bool userOk = false;
    bool systemOk = false;
    const qulonglong ticks = fields.at(11).toULongLong(&userOk) + fields.at(12).toULongLong(&systemOk);
    static const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!userOk || !systemOk || ticksPerSecond <= 0)
        return std::nullopt;
    return std::chrono::milliseconds(qint64(ticks * 1000 / qulonglong(ticksPerSecond)));
}

std::optional<std::chrono::milliseconds> PdfCheckRun::programCpuTime() const
{
    return _process ? processCpuTime(_process->processId()) : std::nullopt;
}

void PdfCheckRun::start(const QByteArray &data, const QString &keyword, std::chrono::milliseconds stepCpuTime)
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
    _answer = PdfCheckAnswer();
    _answerBytes = 0;
    _tooLarge = false;
    _stepCpuTime = stepCpuTime;
    _cpuAtProgress = std::chrono::milliseconds(0);
    _clock = Clock::Cpu;
    _process = new QProcess(this);
    ++running();
    _process->setProgram(program);
    _process->setStandardErrorFile(QProcess::nullDevice());
    // The sanitizers reserve far more address space than the cap; their runs go without.
    const bool capMemory = !underSanitizer();
    const pid_t app = getpid();
    _process->setChildProcessModifier([capMemory, app] {
        // A process group of its own, which the end of the check kills whole: a process the
        // program started goes with it.
        setpgid(0, 0);
        // Out of the terminal's group, a Ctrl-C or a hang-up no longer reaches it: it goes
        // when the app does instead (also when the app went before this line).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != app)
            _exit(127);
        if (capMemory) {
            const rlimit memory{rlim_t(kMaxProgramMemory), rlim_t(kMaxProgramMemory)};
            setrlimit(RLIMIT_AS, &memory);
        }
    });
    connect(_process, &QProcess::readyReadStandardOutput, this, &PdfCheckRun::readAnswer);
    connect(_process, &QProcess::finished, this, &PdfCheckRun::processFinished);
    connect(_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            qCWarning(lcPdfCheck) << "the check program did not start:" << _process->errorString();
            end(PdfCheck{});
        }
    });
    _started.start();
    _sinceProgress.start();
    // Often enough that a step is stopped soon after its bound, also a short one of the tests.
    _poll->start(std::min(kPollInterval, std::max(std::chrono::milliseconds(10), stepCpuTime / 5)));
    _process->start(QIODevice::ReadWrite);
    if (!_process)
        return; // it did not start, and finished() has been emitted
    _group = _process->processId();
    _process->write(encodePdfCheckInput(data, keyword));
    _process->closeWriteChannel();
}

void PdfCheckRun::progressed()
{
    _sinceProgress.restart();
    if (_clock == Clock::Cpu) {
        if (const auto cpu = programCpuTime())
            _cpuAtProgress = *cpu;
    }
}

void PdfCheckRun::readAnswer()
{
    if (!_process)
        return;
    const QByteArray bytes = _process->readAllStandardOutput();
    _answerBytes += bytes.size();
    if (_answerBytes > kMaxAnswerBytes) {
        _tooLarge = true;
        _process->kill();
        return;
    }
    const bool wasSized = _answer.sized();
    const int checkedBefore = _answer.pagesChecked();
    if (!_answer.read(bytes)) {
        // Read no further: the program's end tells the failure.
        _process->kill();
        return;
    }
    const QPointer<PdfCheckRun> alive(this);
    if (_answer.sized() != wasSized || _answer.pagesChecked() != checkedBefore) {
        progressed();
        if (!wasSized && _answer.sized())
            emit sized(_answer.check().pageSizes);
        if (alive && _answer.pagesChecked() > checkedBefore)
            emit pagesChecked(_answer.pagesChecked());
    }
    // A whole answer is the check's end: the program has nothing more to tell, and one that
    // lingers after it is ended, not waited for.
    if (alive && _process && _answer.ended())
        end(_answer.check());
}

void PdfCheckRun::poll()
{
    if (!_process)
        return;
    std::chrono::milliseconds work{0};
    std::chrono::milliseconds step{0};
    if (_clock == Clock::Cpu) {
        if (const auto cpu = programCpuTime()) {
            work = *cpu;
            step = *cpu - _cpuAtProgress;
        } else if (_process->state() != QProcess::Running) {
            return; // it has ended: its end tells
        } else {
            // No /proc (or not readable): the time since the start, waiting included, counts
            // instead, for the rest of this check.
            _clock = Clock::Wall;
            qCWarning(lcPdfCheck) << "the system tells no CPU time of the check program: its wall time bounds it";
        }
    }
    if (_clock == Clock::Wall) {
        work = std::chrono::milliseconds(_started.elapsed());
        step = std::chrono::milliseconds(_sinceProgress.elapsed());
    }
    const QString clock = QLatin1String(_clock == Clock::Cpu ? "CPU" : "wall");
    if (step > _stepCpuTime) {
        refuseAsTooSlow(QStringLiteral("%1 took more than its %2 ms of %3 time")
                            .arg(QLatin1String(_answer.sized() ? "a page" : "reading"))
                            .arg(_stepCpuTime.count())
                            .arg(clock));
    } else if (work > kMaxCpuTime) {
        refuseAsTooSlow(QStringLiteral("the check took more than its %1 ms of %2 time").arg(kMaxCpuTime.count()).arg(clock));
    } else if (_sinceProgress.elapsed() > kStallTime.count()) {
        refuseAsTooSlow(QStringLiteral("no progress for %1 ms of wall time").arg(kStallTime.count()));
    }
}

void PdfCheckRun::refuseAsTooSlow(const QString &why)
{
    qCWarning(lcPdfCheck).noquote() << "document given up:" << why << "after" << _answer.pagesChecked() << "page(s)";
    PdfCheck check;
    check.refusal = PdfRefusal::TooSlow;
    end(check);
}

void PdfCheckRun::processFinished()
{
    const QPointer<PdfCheckRun> alive(this);
    readAnswer();
    if (!alive || !_process)
        return;
    PdfCheck check;
    if (_process->exitStatus() != QProcess::NormalExit || _process->exitCode() != 0 || _tooLarge) {
        qCWarning(lcPdfCheck) << "the check program failed on the document:" << _process->exitStatus()
                              << _process->exitCode() << (_tooLarge ? "(answer too large)" : "") << "after"
                              << _answer.pagesChecked() << "page(s)";
    } else if (_answer.ended() && !_answer.broken()) {
        check = _answer.check();
    } else {
        qCWarning(lcPdfCheck) << "the check program's answer is unreadable:" << _answerBytes << "bytes";
    }
    end(check);
}

void PdfCheckRun::releaseProgram()
{
    if (!_process)
        return;
    --running();
    _process->disconnect(this);
    // Its whole group, what the program started too. Once the program itself is reaped, its
    // id stays taken while any of the group lives, so this reaches only them.
    if (_group > 0)
        ::kill(pid_t(-_group), SIGKILL);
    _group = 0;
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
    _poll->stop();
    emit finished(check);
}

} // namespace stockdetail
