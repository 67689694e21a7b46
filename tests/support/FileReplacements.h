#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace qmtest {

// Counts how often one file is replaced by a rename in its folder, the way atomic
// writes land, as the kernel reports it (inotify); the count starts when this is made.
class FileReplacements {
public:
    explicit FileReplacements(const QString &filePath)
        : _name(QFile::encodeName(QFileInfo(filePath).fileName()))
        , _fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (_fd >= 0)
            ::inotify_add_watch(_fd, QFile::encodeName(QFileInfo(filePath).absolutePath()).constData(),
                                IN_MOVED_TO);
    }
    ~FileReplacements()
    {
        if (_fd >= 0)
            ::close(_fd);
    }
    FileReplacements(const FileReplacements &) = delete;
    FileReplacements &operator=(const FileReplacements &) = delete;

    [[nodiscard]] bool isValid() const { return _fd >= 0; }

    // Replacements seen so far.
    int count()
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if ((event->mask & IN_MOVED_TO) && event->len > 0 && QByteArray(event->name) == _name)
                    ++_count;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return _count;
    }

private:
    QByteArray _name;
    int _fd = -1;
    int _count = 0;
};

} // namespace qmtest
