#pragma once

#include <QString>
#include <QVariant>

namespace fnd {

// One tree of property-list values in one file (see PropertyList for the kinds
// and the format). Writing replaces the file atomically: an interrupted or
// failed write leaves the previous file as it was.
class KeyedArchive {
public:
    KeyedArchive() = delete;

    // False when the root is invalid, some part of it cannot be stored, or the
    // file cannot be written. Creates the file's folder when it is missing.
    static bool archiveRootObject(const QVariant &root, const QString &path);

    // The stored tree, or an invalid QVariant when the file is missing,
    // unreadable or not a complete archive.
    [[nodiscard]] static QVariant unarchiveObjectWithFile(const QString &path);
};

} // namespace fnd
