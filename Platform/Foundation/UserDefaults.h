#pragma once

#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

class QObject;

namespace foundation {

// A persistent store of property-list values by text key (see PropertyList for
// the kinds and the file format).
//
// A change is seen by every reader at once. The file follows once per pass of the
// main event loop: all changes of one pass become one atomic rewrite of the whole
// file (synced to disk); synchronize() writes at once, for values that must not
// be lost (login tokens). Without an application object every change is written
// at once. The file is readable and writable by its owner only, since it holds
// login tokens.
//
// A file that opens but does not decode is moved aside under a name with the time
// ("<file>.corrupt-<yyyyMMdd-HHmmss-zzz>", every such copy kept) and the store
// starts empty. A file that exists but cannot be opened or read (too many open
// files, an I/O error) is never replaced: the store runs from memory, tries the
// file again on later use and, once it reads, lays this run's changes over what
// it holds. The store never fails to open. Thread-safe.
class UserDefaults {
public:
    // The file name of the standard store inside Config::settingsPath().
    static constexpr char kStandardFileName[] = "UserDefaults.cbor";
    // How often an unreadable file is tried again, at most.
    static constexpr int kRetryIntervalMs = 1000;

    explicit UserDefaults(const QString &filePath);
    // Writes what is still pending.
    ~UserDefaults();
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    // The app's store in the settings folder. It follows QUILLMERE_HOME: when
    // the settings folder has moved since the last call, it writes what is
    // pending to the old file and reopens from the new one.
    static UserDefaults &standard();
    // Writes what is pending and reopens the standard store from its file now
    // (test fixtures call it after changing QUILLMERE_HOME or the file behind the
    // store's back).
    static void resetStandard();

    [[nodiscard]] QVariant value(const QString &key) const;
    [[nodiscard]] bool contains(const QString &key) const;
    [[nodiscard]] QString filePath() const;

    // An invalid or null value removes the key. Returns false, and changes
    // nothing, when some part of the value cannot be stored.
    bool setValue(const QString &key, const QVariant &value);
    bool removeObject(const QString &key);

    // Writes pending changes now. True when the file holds every change; false
    // (keeping the changes for this run and trying again later) when the file
    // could not be read or written.
    bool synchronize();
    // Whether changes wait for their write.
    [[nodiscard]] bool hasPendingChanges() const;
    // While deferred, changes wait in memory instead of being written at the end of
    // their event-loop pass; ending the deferral schedules that write. synchronize()
    // and the store's end still write at once. The app defers writes until its first
    // frame, so that launching never waits for the disk.
    void setWritesDeferred(bool deferred);

private:
    void reopen(const QString &filePath);
    // Reads the file into _values when it has not been read yet; false while it
    // cannot be opened.
    bool ensureLoaded() const;
    void changed(const QString &key, const std::optional<QVariant> &value);
    void scheduleWrite();
    void scheduleRetry();
    bool writePending();
    bool persist() const;

    mutable QMutex _mutex;
    QString _filePath;
    mutable QVariantMap _values;
    // False while an existing file could not be read: _values then holds only
    // this run's changes, also kept in _changesBeforeLoad to lay over the file.
    mutable bool _loaded = false;
    mutable QMap<QString, std::optional<QVariant>> _changesBeforeLoad;
    mutable QElapsedTimer _sinceLastTry;
    // The bytes the file holds as far as this store knows (last read or written).
    mutable std::optional<QByteArray> _fileBytes;
    bool _dirty = false;
    bool _writeScheduled = false;
    bool _retryScheduled = false;
    bool _writesDeferred = false;
    // Carries the coalesced write to the main thread; queued calls die with it.
    std::unique_ptr<QObject> _writer;
};

} // namespace foundation
