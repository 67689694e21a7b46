#include "Platform/Foundation/KeyedArchive.h"

#include "Platform/Foundation/PropertyList.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace fnd {

bool KeyedArchive::archiveRootObject(const QVariant &root, const QString &path)
{
    const auto bytes = root.isValid() ? PropertyList::encode(root) : std::nullopt;
    if (!bytes) {
        qWarning().noquote() << "KeyedArchive: value cannot be archived to" << path
                             << root.typeName();
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size()
        || !file.commit()) {
        qWarning().noquote() << "KeyedArchive: cannot write" << path << file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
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

} // namespace fnd
