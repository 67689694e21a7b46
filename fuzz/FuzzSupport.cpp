#include "fuzz/FuzzSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace qmfuzz {
namespace {

int gArgc = 1;
char gProgram[] = "quillmere-fuzz";
char *gArgv[] = {gProgram, nullptr};

QTemporaryDir *gHome = nullptr;

void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        fprintf(stderr, "qFatal: %s\n", qPrintable(message));
        abort();
    }
}

} // namespace

void start(bool widgets)
{
    // Memory is the fastest disk: every file a reader writes or reads lives there.
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    gHome = new QTemporaryDir(base + QStringLiteral("/quillmere-fuzz-XXXXXX"));
    qputenv("QUILLMERE_HOME", gHome->path().toUtf8());
    // Nothing leaves the machine: every base address points at a closed loopback port.
    qputenv("QUILLMERE_SERVER", "127.0.0.1:9");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qgetenv("QM_FUZZ_VERBOSE") != "1")
        qInstallMessageHandler(quiet);
    if (widgets)
        new QApplication(gArgc, gArgv);
    else
        new QCoreApplication(gArgc, gArgv);
    // The folder goes when the run ends, however the fuzzer leaves.
    std::atexit([] { delete gHome; });
}

QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

void drainEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void clearHome()
{
    QDir home(gHome->path());
    const auto entries = home.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

} // namespace qmfuzz
