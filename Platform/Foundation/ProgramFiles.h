#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace foundation {

// Where a file that ships with the program (a helper program, a module loaded on first use)
// may be, best first: next to the program (the build puts it there), in each of
// `programRelativeFolders` (relative to the program's folder), then in each of Qt's library
// paths (QT_PLUGIN_PATH, QCoreApplication::addLibraryPath), so that a program moved or
// installed with its files finds them. Never a path of the build.
inline QStringList programFileCandidates(const QString &name, const QStringList &programRelativeFolders = {})
{
    QStringList candidates;
    if (QCoreApplication::instance()) {
        const QDir programFolder(QCoreApplication::applicationDirPath());
        candidates << programFolder.filePath(name);
        for (const QString &folder : programRelativeFolders)
            candidates << QDir::cleanPath(programFolder.filePath(folder + u'/' + name));
    }
    for (const QString &folder : QCoreApplication::libraryPaths())
        candidates << QDir(folder).filePath(name);
    candidates.removeDuplicates();
    return candidates;
}

} // namespace foundation
