#include "Platform/Foundation/Config.h"

#include "tests/Platform/Foundation/FoundationFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

using foundation::Config;

namespace {

class ConfigTest : public FoundationTest {};

mode_t permissionBits(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 0777;
}

} // namespace

TEST_F(ConfigTest, HomeHoldsDocumentsCachesAndSettingsInSeparateFolders)
{
    const QDir home(homePath());
    const QString documents = Config::documentsPath();
    const QString caches = Config::cachesPath();
    const QString settings = Config::settingsPath();
    EXPECT_EQ(documents, home.filePath("Documents"));
    EXPECT_EQ(caches, home.filePath("Caches"));
    EXPECT_EQ(settings, home.filePath("Settings"));
    for (const QString &folder : {documents, caches, settings})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_EQ(permissionBits(settings), mode_t(0700));
}

TEST_F(ConfigTest, HomeIsReadAgainOnEveryCall)
{
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QString first = Config::cachesPath();
    qputenv("QUILLMERE_HOME", other.path().toUtf8());
    EXPECT_EQ(Config::cachesPath(), QDir(other.path()).filePath("Caches"));
    EXPECT_NE(Config::cachesPath(), first);
}

TEST_F(ConfigTest, WithoutHomeThePlatformLocationsAreUsed)
{
    qunsetenv("QUILLMERE_HOME");
    QStandardPaths::setTestModeEnabled(true);
    EXPECT_TRUE(Config::homePath().isEmpty());
    EXPECT_EQ(Config::documentsPath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    EXPECT_EQ(Config::cachesPath(), QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    EXPECT_EQ(Config::settingsPath(),
              QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    EXPECT_FALSE(Config::settingsPath().startsWith(homePath()));
    QStandardPaths::setTestModeEnabled(false);
}

TEST_F(ConfigTest, BaseAddressesFollowServerAndOverrides)
{
    struct Case {
        const char *name;
        const char *server;    // QUILLMERE_SERVER, or null
        const char *override;  // QUILLMERE_API_BASE, or null
        const char *variableName;
        QString defaultValue;
        QString want;
    };
    const Case cases[] = {
        {"no environment keeps the default", nullptr, nullptr, "API_BASE",
         "http://api.example.cn:8080/v2", "http://api.example.cn:8080/v2"},
        {"server replaces host and port, keeps the path", "127.0.0.1:5123", nullptr, "API_BASE",
         "http://api.example.cn:8080/v2", "http://127.0.0.1:5123/v2"},
        {"server keeps a query that follows the host", "127.0.0.1:5123", nullptr, "API_BASE",
         "http://m.example.cn/?type=share&newsId=", "http://127.0.0.1:5123/?type=share&newsId="},
        {"server replaces a bare host name", "127.0.0.1:5123", nullptr, "API_BASE",
         "gateway.example.cn", "127.0.0.1:5123"},
        {"server given with a scheme still gives host and port", "http://127.0.0.1:5123/", nullptr,
         "API_BASE", "ws://gateway.example.cn:81/ws", "ws://127.0.0.1:5123/ws"},
        {"own override wins over the server", "127.0.0.1:5123", "http://10.0.0.9:1/x", "API_BASE",
         "http://api.example.cn", "http://10.0.0.9:1/x"},
        {"prefixed name reads the same variable", nullptr, "http://10.0.0.9:1/x",
         "QUILLMERE_API_BASE", "http://api.example.cn", "http://10.0.0.9:1/x"},
        {"a server with a path is not an address and is ignored", "127.0.0.1:5123/x", nullptr,
         "API_BASE", "http://api.example.cn/v2", "http://api.example.cn/v2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.server ? qputenv("QUILLMERE_SERVER", c.server) : qunsetenv("QUILLMERE_SERVER");
        c.override ? qputenv("QUILLMERE_API_BASE", c.override) : qunsetenv("QUILLMERE_API_BASE");
        EXPECT_EQ(Config::base(c.variableName, c.defaultValue), c.want);
    }
}

TEST_F(ConfigTest, SecretComesFromTheEnvironmentElseTheDefault)
{
    EXPECT_EQ(Config::secret("QUILLMERE_TEST_SECRET", "made-up-default"), "made-up-default");
    qputenv("QUILLMERE_TEST_SECRET", "from-env");
    EXPECT_EQ(Config::secret("QUILLMERE_TEST_SECRET", "made-up-default"), "from-env");
}
