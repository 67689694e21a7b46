#pragma once

#include <QString>

namespace foundation {

// The one place that reads the process environment. Every call reads it again,
// so a test may switch QUILLMERE_HOME or QUILLMERE_SERVER between cases.
//
//   QUILLMERE_HOME=<folder>        data, caches and settings all live under this folder
//                                  ("Documents", "Caches", "Settings")
//   QUILLMERE_SERVER=<host:port>   every base address points at this host and port
//   QUILLMERE_<NAME>=<value>       overrides the one base called <NAME> (wins over SERVER)
class Config {
public:
    Config() = delete;

    // QUILLMERE_HOME as an absolute path, or empty when it is not set.
    [[nodiscard]] static QString homePath();

    // Folders are created when asked for. Without QUILLMERE_HOME they are the
    // platform's application-data, cache and configuration locations.
    // Readable by its owner only, like the settings folder.
    [[nodiscard]] static QString documentsPath();
    // Readable by its owner only, like the settings folder.
    [[nodiscard]] static QString cachesPath();
    // Created readable by its owner only: it holds login tokens.
    [[nodiscard]] static QString settingsPath();

    // A base address named by the caller's address table. `name` is "API_BASE"
    // or "QUILLMERE_API_BASE"; both read QUILLMERE_API_BASE. Without an override
    // and with QUILLMERE_SERVER set, the default's host and port are replaced by
    // the server's, keeping its scheme, path and query.
    [[nodiscard]] static QString base(const char *name, const QString &defaultValue);

    // An application id, key or secret of an outside service: the environment
    // variable `envName` when set, else the default. Never log what this returns.
    [[nodiscard]] static QString secret(const char *envName, const QString &defaultValue);

    // A plain setting that is not an address (a host-name fragment, say): the
    // environment variable `envName` when set, else the default.
    [[nodiscard]] static QString setting(const char *envName, const QString &defaultValue);
};

} // namespace foundation
