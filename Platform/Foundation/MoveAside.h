#pragma once

#include <QString>
#include <QStringList>

namespace foundation {

// The one rule for a file of the app that cannot be read: it is moved aside, beside
// itself, under a name stamped with the time ("<name>.corrupt-20261215-172200-123"),
// and its owner starts again empty. The old bytes are kept for a person to look at;
// nothing is deleted. The settings file and the local database both follow it.
//
// `companions` are suffixes of files that belong to the same data ("-journal" of a
// database): each one present moves with it, under the same stamped name plus its
// suffix. Returns the new path of the file, or the empty text when it could not be
// moved; then it must not be replaced either.
QString moveAside(const QString &filePath, const QStringList &companions = {});

} // namespace foundation
