#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class QObject;

namespace foundation {

// One tree of property-list values in one file (see PropertyList for the kinds
// and the format). Writing replaces the file atomically (a new file renamed over
// the old one): an interrupted or failed write leaves the previous file as it
// was. Archives are caches: they are not synced to disk, so a crash may lose the
// newest copy but never leaves a half-written one. Archive files are readable by
// their owner only, and so is the folder they are written into.
class KeyedArchive {
public:
    KeyedArchive() = delete;

    // False when the root is invalid, some part of it cannot be stored, or the
    // file cannot be written. Creates the file's folder when it is missing.
    static bool archiveRootObject(const QVariant &root, const QString &path);

    // The same write off the calling thread: writes run one after another, in the
    // order they were asked for, on a background thread. `done` gets the result
    // on the main thread, unless `context` is destroyed first. The application's end
    // waits for every write asked for.
    static void archiveRootObjectInBackground(const QVariant &root, const QString &path,
                                              QObject *context = nullptr,
                                              std::function<void(bool)> done = {});
    // Blocks until every background write asked for so far has finished; false
    // when `timeoutMs` passed first (-1 waits for good).
    static bool waitForPendingWrites(int timeoutMs = -1);

    // The stored tree, or an invalid QVariant when the file is missing,
    // unreadable or not a complete archive.
    [[nodiscard]] static QVariant unarchiveObjectWithFile(const QString &path);
};

} // namespace foundation
