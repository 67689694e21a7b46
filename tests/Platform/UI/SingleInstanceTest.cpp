// Two launches on one home folder: the second is refused and brings the first to the front.
#include "Platform/Foundation/SingleInstance.h"
#include "Platform/UI/Window.h"

#include <gtest/gtest.h>

#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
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
    foundation::SingleInstance first(settingsFolder());
    ASSERT_TRUE(first.tryLock());
    first.setRaiseHandler([&window] { window.bringToFront(); });

    foundation::SingleInstance second(settingsFolder());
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
        foundation::SingleInstance first(settingsFolder("one"));
        ASSERT_TRUE(first.tryLock());
        first.setRaiseHandler([&raised] { ++raised; });
        foundation::SingleInstance other(settingsFolder("two"));
        EXPECT_TRUE(other.tryLock()) << "another home is another copy";
    }
    foundation::SingleInstance again(settingsFolder("one"));
    EXPECT_TRUE(again.tryLock());
    QCoreApplication::processEvents();
    EXPECT_EQ(raised, 0);
}

TEST_F(SingleInstanceTest, ALockAndSocketLeftByACopyThatDiedAreTakenOver)
{
    const QString folder = settingsFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    // A copy that takes the home and dies without cleaning up, leaving a lock file with its
    // process id in it (as builds that used QLockFile wrote) and its socket.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(QDir(folder).filePath(QStringLiteral("quillmere.lock")));
        // The socket file a listening copy leaves where local servers live.
        const QByteArray socketPath =
            QFile::encodeName(QDir(QDir::tempPath()).filePath(foundation::SingleInstance::serverName(folder)));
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

    foundation::SingleInstance next(folder);
    ASSERT_TRUE(next.tryLock());
    int raised = 0;
    next.setRaiseHandler([&raised] { ++raised; });
    foundation::SingleInstance later(folder);
    EXPECT_FALSE(later.tryLock());
    EXPECT_TRUE(QTest::qWaitFor([&] { return raised == 1; })) << "the new holder listens in the dead one's place";
}

TEST_F(SingleInstanceTest, ALockHeldByALiveProcessRefusesAndIsFreedWhenThatProcessEnds)
{
    const QString folder = settingsFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray lockPath = QFile::encodeName(QDir(folder).filePath(QStringLiteral("quillmere.lock")));
    int toChild[2];
    int fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Holds the lock until the parent closes its end of the pipe, then ends without unlocking.
        ::close(toChild[1]);
        ::close(fromChild[0]);
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0600);
        const char held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
        if (::write(fromChild[1], &held, 1) != 1)
            ::_exit(1);
        char byte;
        while (::read(toChild[0], &byte, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    char held = 0;
    ASSERT_EQ(::read(fromChild[0], &held, 1), 1);
    ::close(fromChild[0]);
    ASSERT_EQ(held, 'y');

    foundation::SingleInstance refused(folder);
    EXPECT_FALSE(refused.tryLock());
    EXPECT_FALSE(refused.raisedTheHolder()) << "the other process listens nowhere";

    ::close(toChild[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    foundation::SingleInstance next(folder);
    EXPECT_TRUE(next.tryLock()) << "the kernel dropped the lock with its process";
    EXPECT_TRUE(QFile::exists(QFile::decodeName(lockPath)));
}

// A home that cannot be used is told as such, never as another running copy.
TEST_F(SingleInstanceTest, AnUnusableHomeGetsItsOwnReasonNotAnotherCopy)
{
    struct Case {
        const char *name;
        QString folder;                 // the settings folder handed to the lock
        QString problem;                // what the reason must say
    };
    QList<Case> cases;

    // A home under a plain file can never be made.
    const QString file = settingsFolder("file");
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QString plainFile = QFileInfo(file).absolutePath() + QStringLiteral("/plain");
    {
        QFile f(plainFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    cases.append({"a missing home that cannot be made", plainFile + QStringLiteral("/home/Settings"),
                  QStringLiteral("%1 is not a folder").arg(plainFile)});

    // A read-only home: a read-only file system (root writes through folder modes), or a
    // folder without write permission for anyone else.
    const QString readOnlyHome = QDir(QFileInfo(settingsFolder("ro")).absolutePath()).absolutePath();
    QDir().mkpath(readOnlyHome);
    bool readOnly = false;
    if (::geteuid() == 0) {
        readOnly = ::mount("tmpfs", readOnlyHome.toLocal8Bit().constData(), "tmpfs", MS_RDONLY, "size=64k") == 0;
    } else {
        readOnly = QFile::setPermissions(readOnlyHome, QFile::ReadOwner | QFile::ExeOwner);
    }
    if (readOnly) {
        const QString reason = ::geteuid() == 0 ? QStringLiteral("Read-only file system")
                                                : QStringLiteral("Permission denied");
        cases.append({"a read-only home", readOnlyHome + QStringLiteral("/Settings"),
                      QStringLiteral("the folder %1/Settings cannot be created: %2").arg(readOnlyHome, reason)});
    }

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        foundation::SingleInstance instance(c.folder);
        EXPECT_FALSE(instance.tryLock());
        EXPECT_FALSE(instance.isHolder());
        EXPECT_EQ(instance.folderProblem().toStdString(), c.problem.toStdString());
        EXPECT_FALSE(instance.raisedTheHolder());
    }
    if (::geteuid() == 0 && readOnly)
        ::umount(readOnlyHome.toLocal8Bit().constData());
    else if (readOnly)
        QFile::setPermissions(readOnlyHome, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!readOnly)
        GTEST_SKIP() << "no read-only folder could be made here; only the missing home was tried";
}

// A folder that is fine but held: no reason, the other copy is asked to come forward.
TEST_F(SingleInstanceTest, AHeldHomeHasNoFolderProblem)
{
    foundation::SingleInstance first(settingsFolder());
    ASSERT_TRUE(first.tryLock());
    foundation::SingleInstance second(settingsFolder());
    EXPECT_FALSE(second.tryLock());
    EXPECT_TRUE(second.folderProblem().isEmpty());
}
