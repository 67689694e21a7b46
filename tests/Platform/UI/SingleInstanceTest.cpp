// Two launches on one home folder: the second is refused and brings the first to the front.
#include "Platform/Foundation/SingleInstance.h"
#include "Platform/UI/Window.h"

#include <gtest/gtest.h>

#include <cstring>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(_home.isValid()); }
    QString settingsFolder(const char *home = "home") const
    {
        return QDir(_home.path()).filePath(QString::fromLatin1(home) + QStringLiteral("/Settings"));
    }

private:
    QTemporaryDir _home;
};

} // namespace

TEST_F(SingleInstanceTest, ASecondLaunchOnOneHomeIsRefusedAndBringsTheFirstToTheFront)
{
    ui::Window window;
    window.makeKeyAndVisible();
    window.showMinimized();
    fnd::SingleInstance first(settingsFolder());
    ASSERT_TRUE(first.tryLock());
    first.setRaiseHandler([&window] { window.bringToFront(); });

    fnd::SingleInstance second(settingsFolder());
    EXPECT_FALSE(second.tryLock());
    EXPECT_FALSE(second.isHolder());
    EXPECT_TRUE(second.raisedTheHolder());

    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isMinimized(); }));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(first.isHolder());
}

TEST_F(SingleInstanceTest, EachHomeHasItsOwnCopyAndAClosedCopyFreesItsHome)
{
    int raised = 0;
    {
        fnd::SingleInstance first(settingsFolder("one"));
        ASSERT_TRUE(first.tryLock());
        first.setRaiseHandler([&raised] { ++raised; });
        fnd::SingleInstance other(settingsFolder("two"));
        EXPECT_TRUE(other.tryLock()) << "another home is another copy";
    }
    fnd::SingleInstance again(settingsFolder("one"));
    EXPECT_TRUE(again.tryLock());
    QCoreApplication::processEvents();
    EXPECT_EQ(raised, 0);
}

TEST_F(SingleInstanceTest, ALockAndSocketLeftByACopyThatDiedAreTakenOver)
{
    const QString folder = settingsFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    // A copy that takes the home and dies without cleaning up.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(QDir(folder).filePath(QStringLiteral("quillmere.lock")));
        // The socket file a listening copy leaves where local servers live.
        const QByteArray socketPath =
            QFile::encodeName(QDir(QDir::tempPath()).filePath(fnd::SingleInstance::serverName(folder)));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool held = lock.tryLock(0)
            && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 && ::listen(fd, 1) == 0;
        ::_exit(held ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    fnd::SingleInstance next(folder);
    ASSERT_TRUE(next.tryLock());
    int raised = 0;
    next.setRaiseHandler([&raised] { ++raised; });
    fnd::SingleInstance later(folder);
    EXPECT_FALSE(later.tryLock());
    EXPECT_TRUE(QTest::qWaitFor([&] { return raised == 1; })) << "the new holder listens in the dead one's place";
}
