/*
 * Holds settings as a map in memory, guarded by a mutex, and keeps them in one PropertyList file.
 * The file is loaded lazily by ensureLoaded(). Each change goes through changed(), which marks the
 * store dirty and queues a single write on the main thread through _writer, so changes made in one
 * turn are written together. While the file cannot be read, changes are also kept in
 * _changesBeforeLoad and laid over the file's contents once it loads. writePending() saves through
 * QSaveFile with owner-only permissions, skips the disk when the encoded bytes match the last ones
 * read or written, and retries after kRetryIntervalMs on failure.
 */
#include "Platform/Foundation/UserDefaults.h"

#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/MoveAside.h"
#include "Platform/Foundation/OwnerOnly.h"
#include "Platform/Foundation/PropertyList.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QObject>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>

#include <sys/stat.h>

namespace foundation {
namespace {

QString standardFilePath()
{
    return QDir(Config::settingsPath()).filePath(QString::fromLatin1(UserDefaults::kStandardFileName));
}

QMutex &standardMutex()
{
    static QMutex mutex;
    return mutex;
}

// Equal values of the same kinds, all the way down: a stored 1 and a 1.0 differ on disk.
bool sameStoredValue(const QVariant &a, const QVariant &b)
{
    if (a.typeId() != b.typeId())
        return false;
    if (a.typeId() == QMetaType::QVariantList) {
        const QVariantList left = a.toList();
        const QVariantList right = b.toList();
        return std::equal(left.begin(), left.end(), right.begin(), right.end(), sameStoredValue);
    }
    if (a.typeId() == QMetaType::QVariantMap) {
        const QVariantMap left = a.toMap();
        const QVariantMap right = b.toMap();
        if (left.size() != right.size())
            return false;
        // QVariantMap iterates in key order, so walking both maps side by side compares them key
        // by key.
        for (auto it = left.cbegin(), other = right.cbegin(); it != left.cend(); ++it, ++other) {
            if (it.key() != other.key() || !sameStoredValue(it.value(), other.value()))
                return false;
        }
        return true;
    }
    return a == b;
}

// Missing starts an empty store; CannotRead leaves the file alone and keeps the store unloaded;
// Undecodable moves the file aside.
enum class ReadResult { Read, Missing, CannotRead, Undecodable };

ReadResult readStore(const QString &filePath, QVariantMap &values, QByteArray &raw)
{
    QFile file(filePath);
    if (!file.exists())
        return ReadResult::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "UserDefaults: cannot open" << filePath << file.errorString()
                             << "- keeping it and running from memory";
        return ReadResult::CannotRead;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qWarning().noquote() << "UserDefaults: cannot read" << filePath << file.errorString()
                             << "- keeping it and running from memory";
        return ReadResult::CannotRead;
    }
    const std::optional<QVariant> stored = PropertyList::decode(bytes);
    if (!stored || stored->typeId() != QMetaType::QVariantMap)
        return ReadResult::Undecodable;
    values = stored->toMap();
    // The raw bytes are kept so that persist() can skip writing an unchanged map.
    raw = bytes;
    return ReadResult::Read;
}

} // namespace

UserDefaults::UserDefaults(const QString &filePath)
    : _writer(std::make_unique<QObject>())
{
    // The coalesced write runs on the main thread, wherever the store was made.
    if (QCoreApplication *app = QCoreApplication::instance())
        _writer->moveToThread(app->thread());
    // Loads at once; the file is only read again if this load fails.
    reopen(filePath);
}

UserDefaults::~UserDefaults()
{
    QMutexLocker locker(&_mutex);
    // Writes changes still queued or waiting for a retry before the store goes away.
    writePending();
}

UserDefaults &UserDefaults::standard()
{
    // One object for the whole run, so references that callers hold stay valid;
    // only its backing file changes when the settings folder moves.
    static UserDefaults store(standardFilePath());
    // openedForHome records the home the store was opened for; a later home change reopens the
    // same object on the new file.
    static QString openedForHome = Config::homePath();
    QMutexLocker locker(&standardMutex());
    const QString home = Config::homePath();
    if (home != openedForHome) {
        openedForHome = home;
        store.reopen(standardFilePath());
    }
    return store;
}

void UserDefaults::resetStandard()
{
    // Rereads the file even when the home has not changed; pending changes are written before the
    // in-memory values are dropped.
    UserDefaults &store = standard();
    QMutexLocker locker(&standardMutex());
    store.reopen(standardFilePath());
}

void UserDefaults::reopen(const QString &filePath)
{
    QMutexLocker locker(&_mutex);
    // Pending changes go to the old file before the path changes; the first call, from the
    // constructor, has no old file.
    if (!_filePath.isEmpty())
        writePending();
    _filePath = filePath;
    _values.clear();
    _changesBeforeLoad.clear();
    _loaded = false;
    _dirty = false;
    _fileBytes.reset();
    _sinceLastTry.invalidate();
    ensureLoaded();
}

bool UserDefaults::ensureLoaded() const
{
    if (_loaded)
        return true;
    // An unreadable file is tried again at most once a second by readers; writes
    // always try.
    if (!_dirty && _sinceLastTry.isValid() && _sinceLastTry.elapsed() < kRetryIntervalMs)
        return false;
    _sinceLastTry.start();
    QVariantMap stored;
    QByteArray raw;
    // Cleared first, so a failed read leaves no stale bytes for persist() to compare against.
    _fileBytes.reset();
    switch (readStore(_filePath, stored, raw)) {
    case ReadResult::CannotRead:
        // The store stays unloaded; until a later read succeeds, _values holds only this run's
        // changes.
        return false;
    case ReadResult::Undecodable: {
        const QString aside = moveAside(_filePath);
        if (aside.isEmpty()) {
            // A file that cannot be kept aside is not replaced either.
            qWarning().noquote() << "UserDefaults: unreadable settings file" << _filePath
                                 << "cannot be moved aside - running from memory";
            return false;
        }
        qWarning().noquote() << "UserDefaults: unreadable settings file" << _filePath
                             << "- starting empty, the file is kept as" << aside;
        // _fileBytes stays empty, so the next persist() writes a new file where the old one was.
        break;
    }
    case ReadResult::Missing:
        break;
    case ReadResult::Read:
        _fileBytes = raw;
        break;
    }
    // This run's changes win over what the file held.
    for (auto it = _changesBeforeLoad.constBegin(); it != _changesBeforeLoad.constEnd(); ++it) {
        // An empty optional records a removal.
        if (it.value())
            stored.insert(it.key(), *it.value());
        else
            stored.remove(it.key());
    }
    _changesBeforeLoad.clear();
    _values = std::move(stored);
    _loaded = true;
    return true;
}

QVariant UserDefaults::value(const QString &key) const
{
    QMutexLocker locker(&_mutex);
    ensureLoaded();
    return _values.value(key);
}

bool UserDefaults::contains(const QString &key) const
{
    QMutexLocker locker(&_mutex);
    ensureLoaded();
    return _values.contains(key);
}

QString UserDefaults::filePath() const
{
    QMutexLocker locker(&_mutex);
    return _filePath;
}

bool UserDefaults::setValue(const QString &key, const QVariant &value)
{
    // A null value means the key is removed.
    if (value.isNull())
        return removeObject(key);
    auto stored = PropertyList::normalized(value);
    if (!stored) {
        qWarning().noquote() << "UserDefaults: a value of this kind cannot be stored under" << key
                             << value.typeName();
        return false;
    }
    QMutexLocker locker(&_mutex);
    // A value that is already stored changes nothing and is not written again.
    if (ensureLoaded()) {
        // When the file could not be read, nothing can be compared, and the change is recorded.
        const auto current = _values.constFind(key);
        if (current != _values.cend() && sameStoredValue(*current, *stored))
            return true;
    }
    changed(key, *std::move(stored));
    return true;
}

bool UserDefaults::removeObject(const QString &key)
{
    QMutexLocker locker(&_mutex);
    ensureLoaded();
    // Unloaded, the file may still hold the key, so the removal is recorded to apply over it
    // later.
    if (_loaded && !_values.contains(key))
        return true;
    changed(key, std::nullopt);
    return true;
}

void UserDefaults::changed(const QString &key, const std::optional<QVariant> &value)
{
    // Callers hold _mutex. While unloaded, the change goes into _values and is also kept in
    // _changesBeforeLoad, to be replayed over the file's contents.
    ensureLoaded();
    if (value)
        _values.insert(key, *value);
    else
        _values.remove(key);
    if (!_loaded)
        _changesBeforeLoad.insert(key, value);
    _dirty = true;
    scheduleWrite();
}

bool UserDefaults::synchronize()
{
    QMutexLocker locker(&_mutex);
    return writePending();
}

bool UserDefaults::hasPendingChanges() const
{
    QMutexLocker locker(&_mutex);
    return _dirty;
}

void UserDefaults::setWritesDeferred(bool deferred)
{
    QMutexLocker locker(&_mutex);
    _writesDeferred = deferred;
    if (!deferred && _dirty)
        scheduleWrite();
}

void UserDefaults::scheduleWrite()
{
    // One queued write covers any number of changes. While writes are deferred, changes only stay
    // dirty until setWritesDeferred(false).
    if (_writeScheduled || _writesDeferred)
        return;
    // Without an application there is no event loop to queue on, so the write happens at once.
    if (!QCoreApplication::instance()) {
        writePending();
        return;
    }
    _writeScheduled = true;
    QMetaObject::invokeMethod(
        _writer.get(),
        [this] {
            // Runs on _writer's thread, the main thread, and takes the lock itself because the
            // call that queued it has returned.
            QMutexLocker locker(&_mutex);
            _writeScheduled = false;
            // Deferred since it was queued: ending the deferral schedules it again.
            if (!_writesDeferred)
                writePending();
        },
        Qt::QueuedConnection);
}

void UserDefaults::scheduleRetry()
{
    if (_retryScheduled || !QCoreApplication::instance())
        return;
    _retryScheduled = true;
    // Only one retry timer runs at a time. It is tied to _writer, so it is dropped when the store
    // is destroyed.
    QTimer::singleShot(kRetryIntervalMs, _writer.get(), [this] {
        QMutexLocker locker(&_mutex);
        _retryScheduled = false;
        writePending();
    });
}

bool UserDefaults::writePending()
{
    if (!_dirty)
        return true;
    // Unloaded means the file is unreadable; writing now would replace it with only this run's
    // changes, so the write waits for a retry instead.
    if (ensureLoaded() && persist()) {
        _dirty = false;
        return true;
    }
    scheduleRetry();
    return false;
}

bool UserDefaults::persist() const
{
    const auto bytes = PropertyList::encode(_values);
    if (!bytes)
        return false;
    // Values changed and changed back (a flag set for a launch and cleared again) leave
    // the file as it is: nothing is written, nothing waits for the disk.
    if (_fileBytes && *_fileBytes == *bytes && QFileInfo::exists(_filePath))
        return true;
    // Makes the settings folder if it is missing; if this fails, the open below fails and reports
    // it.
    QDir().mkpath(QFileInfo(_filePath).absolutePath());
    QSaveFile file(_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "UserDefaults: cannot write" << _filePath << file.errorString();
        return false;
    }
    // Restrict the new file before anything is written into it.
    if (::fchmod(file.handle(), kOwnerOnlyFile) != 0) {
        qWarning().noquote() << "UserDefaults: cannot restrict" << _filePath << "to its owner";
        file.cancelWriting();
        return false;
    }
    // commit() replaces the old file only after every byte is written; cancelWriting() leaves the
    // old file as it was.
    if (file.write(*bytes) != bytes->size() || !file.commit()) {
        qWarning().noquote() << "UserDefaults: cannot write" << _filePath << file.errorString();
        file.cancelWriting();
        return false;
    }
    // Remembers what is on disk, so a later identical map skips the write.
    _fileBytes = *bytes;
    return true;
}

} // namespace foundation
