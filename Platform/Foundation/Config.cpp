#include "Platform/Foundation/Config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

namespace foundation {
namespace {

constexpr char kHomeVariable[] = "QUILLMERE_HOME";
constexpr char kServerVariable[] = "QUILLMERE_SERVER";
constexpr char kVariablePrefix[] = "QUILLMERE_";
constexpr char kDocumentsFolder[] = "Documents";
constexpr char kCachesFolder[] = "Caches";
constexpr char kSettingsFolder[] = "Settings";
constexpr QFile::Permissions kOwnerOnlyFolderPermissions =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

QString ensureFolder(const QString &path)
{
    QDir().mkpath(path);
    return path;
}

QString folderUnderHomeOr(const char *subfolder, QStandardPaths::StandardLocation location)
{
    const QString home = Config::homePath();
    if (!home.isEmpty())
        return ensureFolder(QDir(home).filePath(QString::fromLatin1(subfolder)));
    return ensureFolder(QStandardPaths::writableLocation(location));
}

// "http://h:1/p?q" -> "http://SERVER/p?q"; a bare "h:1/p" -> "SERVER/p".
QString pointAtServer(const QString &address, const QString &server)
{
    const qsizetype schemeEnd = address.indexOf(QLatin1String("://"));
    const qsizetype authorityStart = schemeEnd < 0 ? 0 : schemeEnd + 3;
    qsizetype authorityEnd = address.size();
    for (const QChar stop : {u'/', u'?', u'#'}) {
        const qsizetype at = address.indexOf(stop, authorityStart);
        if (at >= 0 && at < authorityEnd)
            authorityEnd = at;
    }
    return address.left(authorityStart) + server + address.mid(authorityEnd);
}

// Accepts "host:port" and, forgivingly, "scheme://host:port[/]".
QString serverAuthority()
{
    QString server = qEnvironmentVariable(kServerVariable).trimmed();
    const qsizetype schemeEnd = server.indexOf(QLatin1String("://"));
    if (schemeEnd >= 0)
        server = server.mid(schemeEnd + 3);
    while (server.endsWith(u'/'))
        server.chop(1);
    if (server.contains(u'/') || server.contains(u'?') || server.contains(u'#'))
        return {};
    return server;
}

} // namespace

QString Config::homePath()
{
    const QString home = qEnvironmentVariable(kHomeVariable);
    if (home.isEmpty())
        return {};
    return QFileInfo(home).absoluteFilePath();
}

QString Config::documentsPath()
{
    // The local lists, the inbox and the calendar are the user's own.
    const QString path = folderUnderHomeOr(kDocumentsFolder, QStandardPaths::AppDataLocation);
    QFile::setPermissions(path, kOwnerOnlyFolderPermissions);
    return path;
}

QString Config::cachesPath()
{
    // Cached replies can hold what a logged-in user was shown.
    const QString path = folderUnderHomeOr(kCachesFolder, QStandardPaths::CacheLocation);
    QFile::setPermissions(path, kOwnerOnlyFolderPermissions);
    return path;
}

QString Config::settingsPath()
{
    const QString path = folderUnderHomeOr(kSettingsFolder, QStandardPaths::AppConfigLocation);
    QFile::setPermissions(path, kOwnerOnlyFolderPermissions);
    return path;
}

QString Config::base(const char *name, const QString &defaultValue)
{
    QByteArray variable(name);
    if (!variable.startsWith(kVariablePrefix))
        variable.prepend(kVariablePrefix);
    const QString overridden = qEnvironmentVariable(variable.constData());
    if (!overridden.isEmpty())
        return overridden;
    const QString server = serverAuthority();
    if (!server.isEmpty())
        return pointAtServer(defaultValue, server);
    return defaultValue;
}

QString Config::secret(const char *envName, const QString &defaultValue)
{
    const QString value = qEnvironmentVariable(envName);
    return value.isEmpty() ? defaultValue : value;
}

QString Config::setting(const char *envName, const QString &defaultValue)
{
    const QString value = qEnvironmentVariable(envName);
    return value.isEmpty() ? defaultValue : value;
}

} // namespace foundation
