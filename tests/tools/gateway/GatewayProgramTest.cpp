/*
 * Runs the gateway program as a child process and checks its port file, its listening line and
 * that it serves the market its seed gives. It also checks that a non-numeric port makes the
 * program exit with code 1. It then drives the AppTest fixture's SetUp and TearDown by hand to see
 * the home folder and environment it sets and restores. Finally it checks the file names the
 * screenshot helpers produce.
 */
#include "tests/support/AppTest.h"
#include "tests/support/TestHelpers.h"
#include "tests/tools/gateway/HttpProbe.h"
#include "tools/gateway/MarketData.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST(GatewayProgram, ListensWritesItsPortAndServesItsSeedsMarket)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString portFile = folder.filePath("port");
    QProcess program;
    // Port 0 lets the system choose a port; the port file tells which one the program got.
    program.start(QM_GATEWAY_PROGRAM, {"--port", "0", "--seed", "3", "--port-file", portFile});
    ASSERT_TRUE(program.waitForStarted());
    // Waits for content before reading, so an empty or absent file is not read.
    ASSERT_TRUE(qmtest::waitFor([&] { return QFileInfo(portFile).size() > 0; }));
    QFile file(portFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray port = file.readAll().trimmed();
    ASSERT_TRUE(qmtest::waitFor([&] { return program.canReadLine(); }));
    EXPECT_EQ(program.readLine().trimmed(), "gateway listening on 127.0.0.1:" + port);

    gwtest::HttpProbe http;
    const QString base = "http://127.0.0.1:" + QString::fromLatin1(port);
    const gwtest::HttpResult token = http.get(QUrl(base + "/token/access?appid=" + gw::Gateway::kDefaultAppId
                                                   + "&secret_key=" + gw::Gateway::kDefaultSecretKey));
    ASSERT_EQ(token.status, 200);
    const QString accessToken = QJsonDocument::fromJson(token.body)["Data"]["RepDataToken"][0]["token"].toString();
    const gwtest::HttpResult quote =
        http.get(QUrl(base + "/stkdata?obj=SZ300001&field=ZhongWenJianCheng&token=" + accessToken));
    // A MarketData built here from seed 3 must name SZ300001 the same way, even though its start
    // time differs from the program's.
    EXPECT_EQ(QJsonDocument::fromJson(quote.body)["Data"]["RepDataStkData"][0]["ZhongWenJianCheng"].toString(),
              gw::MarketData(3, QDateTime::currentDateTimeUtc()).find("SZ300001")->name);

    program.kill();
    EXPECT_TRUE(program.waitForFinished());
}

TEST(GatewayProgram, RefusesAPortThatIsNoNumber)
{
    QProcess program;
    program.start(QM_GATEWAY_PROGRAM, {"--port", "http"});
    ASSERT_TRUE(program.waitForFinished());
    EXPECT_EQ(program.exitCode(), 1);
}

// Runs the fixture's SetUp and TearDown by hand to see what it leaves behind.
class FixtureProbe : public qmtest::AppTest
{
public:
    // testing::Test leaves TestBody pure virtual, so an empty one makes the probe constructible
    // outside TEST_F.
    void TestBody() override {}
    using AppTest::gateway;
    using AppTest::home;
    using AppTest::SetUp;
    using AppTest::TearDown;
};

TEST(AppTestFixture, GivesEachTestAHomeAndAGatewayAndPutsTheEnvironmentBack)
{
    // Known starting values, so that restoring them after TearDown can be checked.
    qputenv("QUILLMERE_SERVER", "before");
    qunsetenv("QUILLMERE_HOME");
    QString home;
    {
        FixtureProbe probe;
        probe.SetUp();
        home = probe.home();
        // SetUp gives a fresh, empty home, points QUILLMERE_HOME and QUILLMERE_SERVER at it and
        // the gateway, and stops ticking.
        EXPECT_TRUE(QDir(home).exists());
        EXPECT_TRUE(QDir(home).isEmpty());
        EXPECT_EQ(qEnvironmentVariable("QUILLMERE_HOME"), home);
        EXPECT_EQ(qEnvironmentVariable("QUILLMERE_SERVER"), probe.gateway().hostPort());
        EXPECT_NE(probe.gateway().port(), 0);
        EXPECT_EQ(probe.gateway().tickInterval(), 0);
        probe.TearDown();
    }
    // TearDown restores QUILLMERE_SERVER, unsets QUILLMERE_HOME and deletes the home folder.
    EXPECT_EQ(qgetenv("QUILLMERE_SERVER"), "before");
    EXPECT_FALSE(qEnvironmentVariableIsSet("QUILLMERE_HOME"));
    EXPECT_FALSE(QDir(home).exists());
    // Leaves the variable unset for later tests.
    qunsetenv("QUILLMERE_SERVER");
}

TEST(AppTestFixture, ScreenshotLandsInTheBuildFolderAsPng)
{
    QLabel label("截图");
    label.resize(120, 40);
    const QString path = qmtest::saveScreenshot(&label, "gateway/fixture probe");
    ASSERT_FALSE(path.isEmpty());
    // The slash and the space in the name become underscores, and the file sits under a
    // screenshots folder.
    EXPECT_TRUE(path.endsWith("/screenshots/gateway_fixture_probe.png")) << path.toStdString();
    const QImage image(path);
    EXPECT_EQ(image.size(), QSize(120, 40));
    QFile::remove(path);

    ASSERT_TRUE(qmtest::saveImage(image, "../escape"));
    // The name ../escape becomes _.._escape.png in the same folder, and removing that file proves
    // it landed there.
    EXPECT_TRUE(QFile::remove(QFileInfo(path).dir().filePath("_.._escape.png")));
}

} // namespace
