#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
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

// Where the program's modules may be: as programFileCandidates, with the installed layout's
// library folder (../lib/quillmere from the program's folder) after the program's own.
inline QStringList programModuleCandidates(const QString &fileName)
{
    return programFileCandidates(fileName, {QStringLiteral("../lib/quillmere")});
}

// The entry `symbol` of the first module named `fileName` among programModuleCandidates that
// has it. The module stays loaded until the program ends. Null when none has it; `problem`
// then says why (the loader's last error, or that no such file was found).
inline QFunctionPointer resolveProgramModule(const QString &fileName, const char *symbol, QString *problem)
{
    QString lastError;
    for (const QString &path : programModuleCandidates(fileName)) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary library(path);
        if (const QFunctionPointer entry = library.resolve(symbol))
            return entry;
        lastError = library.errorString();
    }
    if (problem)
        *problem = lastError.isEmpty() ? QStringLiteral("not found") : lastError;
    return nullptr;
}

} // namespace foundation
