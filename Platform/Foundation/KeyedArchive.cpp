#include "Platform/Foundation/KeyedArchive.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/OwnerOnly.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {
namespace {

// One thread, so that two writes of one file land in the order they were asked for.
class ArchiveQueue : public QThreadPool {
public:
    ArchiveQueue()
    {
        setMaxThreadCount(1);
        setThreadPriority(QThread::LowPriority);
    }
};

// Never destroyed: the application's end waits for its writes up to a bound
// (Dispatch::finishWithTheApplication), and a write still running then ends with the process.
ArchiveQueue *archiveQueue()
{
    static auto *const queue = new ArchiveQueue();
    return queue;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
        left -= written;
    }
    return true;
}

// A new owner-only file beside `path`, renamed over it once complete. No sync:
// the rename alone keeps readers from ever seeing a partial file.
bool replaceFile(const QString &path, const QByteArray &bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), kOwnerOnlyFolder);
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary =
        target + ".tmp-" + QUuid::createUuid().toByteArray(QUuid::Id128).left(12);
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnlyFile);
    if (fd < 0) {
        qWarning().noquote() << "KeyedArchive: cannot write" << path << std::strerror(errno);
        return false;
    }
    const bool written = writeAll(fd, bytes);
    const int savedErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.constData(), target.constData()) != 0) {
        qWarning().noquote() << "KeyedArchive: cannot write" << path
                             << std::strerror(written ? errno : savedErrno);
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

} // namespace

bool KeyedArchive::archiveRootObject(const QVariant &root, const QString &path)
{
    const auto bytes = root.isValid() ? PropertyList::encode(root) : std::nullopt;
    if (!bytes) {
        qWarning().noquote() << "KeyedArchive: value cannot be archived to" << path
                             << root.typeName();
        return false;
    }
    return replaceFile(path, *bytes);
}

void KeyedArchive::archiveRootObjectInBackground(const QVariant &root, const QString &path, QObject *context,
                                                 std::function<void(bool)> done)
{
    // The guard is only read on the main thread, where `context` lives.
    QPointer<QObject> guard(context);
    const bool guarded = context != nullptr;
    Dispatch::finishWithTheApplication(archiveQueue());
    archiveQueue()->start([root, path, guard, guarded, done = std::move(done)]() mutable {
        const bool ok = archiveRootObject(root, path);
        if (!done)
            return;
        Dispatch::mainAsync(nullptr, [ok, guard, guarded, done = std::move(done)] {
            if (!guarded || guard)
                done(ok);
        });
    });
}

bool KeyedArchive::waitForPendingWrites(int timeoutMs)
{
    return archiveQueue()->waitForDone(timeoutMs);
}

QVariant KeyedArchive::unarchiveObjectWithFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "KeyedArchive: cannot read" << path << file.errorString();
        return {};
    }
    auto root = PropertyList::decode(file.readAll());
    if (!root) {
        qWarning().noquote() << "KeyedArchive: not a complete archive" << path;
        return {};
    }
    return *std::move(root);
}

} // namespace foundation
