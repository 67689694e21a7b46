#pragma once

#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace fnd {

// A persistent store of property-list values by text key (see PropertyList for
// the kinds and the file format).
//
// Write-through: a change is on disk, replacing the whole file atomically,
// before the setter returns. The file is readable and writable by its owner
// only, since it holds login tokens. A file that cannot be read starts the
// store empty, is kept beside it as "<file>.corrupt", and is logged; the store
// never fails to open. Thread-safe.
class UserDefaults {
public:
    // The file name of the standard store inside Config::settingsPath().
    static constexpr char kStandardFileName[] = "UserDefaults.cbor";

    explicit UserDefaults(const QString &filePath);
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    // The app's store in the settings folder. It follows QUILLMERE_HOME: when
    // the settings folder has moved since the last call, it reopens from there.
    static UserDefaults &standard();
    // Reopens the standard store from its file now (test fixtures call it after
    // changing QUILLMERE_HOME or the file behind the store's back).
    static void resetStandard();

    [[nodiscard]] QVariant value(const QString &key) const;
    [[nodiscard]] bool contains(const QString &key) const;
    [[nodiscard]] QString filePath() const;

    // An invalid or null value removes the key. Returns false, and changes
    // nothing, when some part of the value cannot be stored; returns false
    // (keeping the value for this run) when the file could not be written.
    bool setValue(const QString &key, const QVariant &value);
    bool removeObject(const QString &key);

private:
    void reopen(const QString &filePath);
    void load();
    bool persist() const;

    mutable QMutex _mutex;
    QString _filePath;
    QVariantMap _values;
};

} // namespace fnd
