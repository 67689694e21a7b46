/*
 * Renames an unreadable file to a free name beside it, stamped with the current UTC time down to
 * milliseconds, then moves each companion file that exists to that name plus its own suffix.
 */
#include "Platform/Foundation/MoveAside.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace foundation {
namespace {

constexpr char kCorruptInfix[] = ".corrupt-";
constexpr char kCorruptTimeFormat[] = "yyyyMMdd-HHmmss-zzz";

// A name beside `filePath` that no earlier copy has taken.
QString freeStampedPath(const QString &filePath)
{
    const QString stamped = filePath + QLatin1String(kCorruptInfix)
        + QDateTime::currentDateTimeUtc().toString(QLatin1String(kCorruptTimeFormat));
    QString candidate = stamped;
    // Two files moved aside in the same millisecond would share a stamp, so later ones get "-2",
    // "-3" and so on appended until a name is free.
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = stamped + u'-' + QString::number(n);
    return candidate;
}

} // namespace

QString moveAside(const QString &filePath, const QStringList &companions)
{
    const QString aside = freeStampedPath(filePath);
    // When the main file cannot be renamed, no companion is touched and the empty result is
    // returned.
    if (!QFile::rename(filePath, aside))
        return {};
    // A companion that fails to move does not change the returned path.
    for (const QString &suffix : companions) {
        if (QFileInfo::exists(filePath + suffix))
            QFile::rename(filePath + suffix, aside + suffix);
    }
    return aside;
}

} // namespace foundation
