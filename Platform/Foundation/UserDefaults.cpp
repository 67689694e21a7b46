#include "Platform/Foundation/UserDefaults.h"

#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>

#include <sys/stat.h>

namespace fnd {
namespace {

constexpr char kCorruptSuffix[] = ".corrupt";
constexpr mode_t kOwnerOnlyFile = S_IRUSR | S_IWUSR;

QString standardFilePath()
{
    return QDir(Config::settingsPath()).filePath(QString::fromLatin1(UserDefaults::kStandardFileName));
}

QMutex &standardMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

UserDefaults::UserDefaults(const QString &filePath)
{
    reopen(filePath);
}

UserDefaults &UserDefaults::standard()
{
    // One object for the whole run, so references that callers hold stay valid;
    // only its backing file changes when the settings folder moves.
    static UserDefaults store(standardFilePath());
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
    UserDefaults &store = standard();
    QMutexLocker locker(&standardMutex());
    store.reopen(standardFilePath());
}

void UserDefaults::reopen(const QString &filePath)
{
    QMutexLocker locker(&_mutex);
    _filePath = filePath;
    _values.clear();
    load();
}

void UserDefaults::load()
{
    QFile file(_filePath);
    if (!file.exists())
        return;
    std::optional<QVariant> stored;
    if (file.open(QIODevice::ReadOnly))
        stored = PropertyList::decode(file.readAll());
    file.close();
    if (stored && stored->typeId() == QMetaType::QVariantMap) {
        _values = stored->toMap();
        return;
    }
    qWarning().noquote() << "UserDefaults: unreadable settings file" << _filePath
                         << "- starting empty, the file is kept as" << _filePath + kCorruptSuffix;
    QFile::remove(_filePath + kCorruptSuffix);
    QFile::rename(_filePath, _filePath + kCorruptSuffix);
}

bool UserDefaults::persist() const
{
    const auto bytes = PropertyList::encode(_values);
    if (!bytes)
        return false;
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
    if (file.write(*bytes) != bytes->size() || !file.commit()) {
        qWarning().noquote() << "UserDefaults: cannot write" << _filePath << file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

QVariant UserDefaults::value(const QString &key) const
{
    QMutexLocker locker(&_mutex);
    return _values.value(key);
}

bool UserDefaults::contains(const QString &key) const
{
    QMutexLocker locker(&_mutex);
    return _values.contains(key);
}

QString UserDefaults::filePath() const
{
    QMutexLocker locker(&_mutex);
    return _filePath;
}

bool UserDefaults::setValue(const QString &key, const QVariant &value)
{
    if (value.isNull())
        return removeObject(key);
    auto stored = PropertyList::normalized(value);
    if (!stored) {
        qWarning().noquote() << "UserDefaults: a value of this kind cannot be stored under" << key
                             << value.typeName();
        return false;
    }
    QMutexLocker locker(&_mutex);
    _values.insert(key, *std::move(stored));
    return persist();
}

bool UserDefaults::removeObject(const QString &key)
{
    QMutexLocker locker(&_mutex);
    if (!_values.contains(key))
        return true;
    _values.remove(key);
    return persist();
}

} // namespace fnd
