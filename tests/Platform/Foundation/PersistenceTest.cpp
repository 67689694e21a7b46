/*
 * Tests the on-disk stores. UserDefaults is a key-value settings file under the test home folder,
 * and KeyedArchive writes one value tree to a file, either at once or in the background. Values
 * are compared with sameTyped, so a change of kind counts as a failure. Faults come from process
 * resource limits: FileSizeLimit cuts writes short and NoFreeDescriptors makes every open fail.
 * qmtest::FileReplacements gives a count that the tests read as the number of writes of the store
 * file. The cases cover kinds kept across a reopen, deletion, owner-only permissions, unreadable
 * files kept aside as `.corrupt-*` copies, batched, deferred and failed writes, and archives
 * written as the program ends.
 */
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"

#include "tests/Platform/Foundation/FoundationFixture.h"
#include "tests/support/FileReplacements.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

using foundation::KeyedArchive;
using foundation::UserDefaults;

namespace {

// Same value and same kind all the way down: QVariant's own == treats 1 and
// 1.0 (or text and bytes) as equal, which would hide a lost type.
bool sameTyped(const QVariant &a, const QVariant &b)
{
    // The type ids are compared first, so qint64(1) against 1.0, or QString against QByteArray,
    // fail here before QVariant's looser == is used.
    if (a.typeId() != b.typeId())
        return false;
    if (a.typeId() == QMetaType::QVariantList) {
        const QVariantList left = a.toList(), right = b.toList();
        if (left.size() != right.size())
            return false;
        for (qsizetype i = 0; i < left.size(); ++i) {
            if (!sameTyped(left[i], right[i]))
                return false;
        }
        return true;
    }
    if (a.typeId() == QMetaType::QVariantMap) {
        const QVariantMap left = a.toMap(), right = b.toMap();
        // QVariantMap keys come out sorted, so this compares the two key sets exactly before the
        // values are compared one by one.
        if (left.keys() != right.keys())
            return false;
        for (auto it = left.constBegin(); it != left.constEnd(); ++it) {
            if (!sameTyped(it.value(), right.value(it.key())))
                return false;
        }
        return true;
    }
    // Only leaves of the same type reach this point, so QVariant's == compares values of one kind.
    return a == b;
}

// Makes every file write of this process fail once a file grows past `bytes`,
// the way a full disk cuts a write short half-way.
class FileSizeLimit {
public:
    // The old limit is saved for the destructor. SIGXFSZ is ignored so that a write past the limit
    // fails with an error rather than ending the process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &_previous);
        _previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = _previous;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit is restored before the old handler, so no write in between can go past the limit
    // while the default action is back in place.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &_previous);
        std::signal(SIGXFSZ, _previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit _previous{};
    void (*_previousHandler)(int) = nullptr;
};

// Makes every new file descriptor of this process fail to open (EMFILE), the way a
// process that has used up its descriptors meets the settings file.
class NoFreeDescriptors {
public:
    // Opening /dev/null returns the lowest free descriptor number. Setting the soft limit to that
    // number leaves no free descriptor under it and allows none at or above it. For example, if 0
    // to 9 are in use, open gives 10, and a limit of 10 allows only 0 to 9, which are all taken.
    NoFreeDescriptors()
    {
        getrlimit(RLIMIT_NOFILE, &_previous);
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::close(lowestFree);
        rlimit limited = _previous;
        limited.rlim_cur = rlim_t(lowestFree);
        setrlimit(RLIMIT_NOFILE, &limited);
    }
    // The destructor restores the saved limit, so descriptors can be opened again.
    ~NoFreeDescriptors() { setrlimit(RLIMIT_NOFILE, &_previous); }
    NoFreeDescriptors(const NoFreeDescriptors &) = delete;
    NoFreeDescriptors &operator=(const NoFreeDescriptors &) = delete;

private:
    rlimit _previous{};
};

class PersistenceTest : public FoundationTest {
protected:
    QString storePath() const { return QDir(homePath()).filePath("store/defaults.cbor"); }
    // Archives go in the caches folder under a fixed name, and the folder-listing checks below
    // expect that file to be the only one there.
    QString archivePath() const { return QDir(foundation::Config::cachesPath()).filePath("archiveFile_42"); }
    // The copies of unreadable files kept beside the store, oldest first.
    QStringList quarantined() const
    {
        const QFileInfo store(storePath());
        QStringList paths;
        // Sorting by time and reversing the order puts the oldest copy first.
        for (const QFileInfo &info : QDir(store.absolutePath())
                                         .entryInfoList({store.fileName() + ".corrupt-*"}, QDir::Files,
                                                        QDir::Time | QDir::Reversed))
            paths << info.absoluteFilePath();
        return paths;
    }
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    // Missing parent folders are created first. The ASSERT returns only from this helper, not from
    // the test that called it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

mode_t persistencePermissionBits(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    // Only the permission bits are kept. A failed stat gives 0, which never matches the 0600 or
    // 0700 the tests expect.
    return info.st_mode & 0777;
}

// A headline-list reply as the HTTP client decodes it, nulls and all.
QVariant replyTree()
{
    // The reply holds a 13-digit integer id, a fractional number, a bool, a list of texts and a
    // null, so an archive round trip has to keep each of those kinds.
    const QByteArray json = R"({"payload":[{"id":1234567890123,"title":"沪指收涨0.5%",)"
                            R"("power":10.5,"top":true,"tags":["题材","A股"],"cover":null}],)"
                            R"("pageInfo":{"totalNum":2},"message":"ok"})";
    return QJsonDocument::fromJson(json).toVariant();
}

// Writes asked for as the program ends, and how long such a program may take to end.
constexpr int kWritesAtTheEnd = 40;
// Milliseconds the parent test waits for the child program to end.
constexpr int kChildMs = 120000;

// Enough bytes that the file-size limit cuts the write in the middle.
QVariant largeTree()
{
    // There are 2000 rows, each with a code padded to five digits (SH600000 to SH601999) and a
    // price; the archive test checks that the encoded tree is larger than 16 KiB.
    QVariantList rows;
    for (int i = 0; i < 2000; ++i)
        rows << QVariantMap{{"code", QString("SH6%1").arg(i, 5, 10, QChar('0'))}, {"price", i + 0.5}};
    return QVariantMap{{"rows", rows}};
}

} // namespace

TEST_F(PersistenceTest, EveryValueKindSurvivesReopenWithItsExactKind)
{
    const QVariantMap nested{{"list", QVariantList{qint64(1), 2.0, "3", QByteArray("4"), false}},
                             {"map", QVariantMap{{"deep", QVariantList{QVariantMap{{"x", true}}}}}},
                             {"null inside", QVariant::fromValue(nullptr)}};
    const std::pair<const char *, QVariant> values[] = {
        {"text", QString("登录令牌")},
        {"empty text", QString("")},
        {"bytes", QByteArray("\x00\x01\xfe\xff", 4)},
        {"bool false", false},
        {"bool true", true},
        {"integer", qint64(9007199254740993)},
        {"negative integer", qint64(-5)},
        {"double", 2.5},
        {"whole double stays double", 3.0},
        {"list", QVariantList{"a", qint64(1)}},
        {"empty list", QVariantList{}},
        {"dictionary", nested},
        {"empty dictionary", QVariantMap{}},
    };
    {
        // No synchronize is called: the reopen below relies on the values being on disk once this
        // store is gone.
        UserDefaults store(storePath());
        for (const auto &[key, value] : values)
            ASSERT_TRUE(store.setValue(key, value)) << key;
    }
    UserDefaults reopened(storePath());
    for (const auto &[key, value] : values) {
        SCOPED_TRACE(key);
        // On failure, the message shows the kind read back next to the kind stored.
        EXPECT_TRUE(sameTyped(reopened.value(key), value))
            << reopened.value(key).typeName() << " vs " << value.typeName();
    }
}

// A plain int comes back as qint64 and a QStringList as a QVariantList, both in this run and after
// a reopen.
TEST_F(PersistenceTest, SmallerIntegerAndListKindsAreStoredAsTheStoreKinds)
{
    UserDefaults store(storePath());
    ASSERT_TRUE(store.setValue("int", 7));
    ASSERT_TRUE(store.setValue("strings", QStringList{"SH600000", "SZ000001"}));
    ASSERT_TRUE(store.synchronize());
    // What is read back in this run is what a later run reads from the file.
    EXPECT_TRUE(sameTyped(store.value("int"), QVariant(qint64(7))));
    EXPECT_TRUE(sameTyped(store.value("strings"), QVariantList{"SH600000", "SZ000001"}));
    UserDefaults reopened(storePath());
    EXPECT_TRUE(sameTyped(reopened.value("int"), QVariant(qint64(7))));
}

TEST_F(PersistenceTest, NullValueAndRemoveObjectDeleteTheKeyOnDisk)
{
    UserDefaults store(storePath());
    store.setValue("QM_USER_DEFAULTS_0", QString("token"));
    store.setValue("QM_USER_DEFAULTS_1", QString("gateway"));
    // Setting an invalid QVariant deletes the key just as removeObject does, both in memory and in
    // the file.
    EXPECT_TRUE(store.setValue("QM_USER_DEFAULTS_0", QVariant()));
    EXPECT_TRUE(store.removeObject("QM_USER_DEFAULTS_1"));
    EXPECT_FALSE(store.contains("QM_USER_DEFAULTS_0"));
    ASSERT_TRUE(store.synchronize());
    UserDefaults reopened(storePath());
    EXPECT_FALSE(reopened.contains("QM_USER_DEFAULTS_0"));
    EXPECT_FALSE(reopened.contains("QM_USER_DEFAULTS_1"));
}

TEST_F(PersistenceTest, StoreFileIsReadableByItsOwnerOnly)
{
    UserDefaults store(storePath());
    ASSERT_TRUE(store.setValue("QM_USER_DEFAULTS_0", QString("secret-token")));
    ASSERT_TRUE(store.synchronize());
    // 0600 means the owner can read and write and nobody else has any access.
    EXPECT_EQ(persistencePermissionBits(storePath()), mode_t(0600));
    // A file that was opened up by someone else is closed again on the next write.
    ::chmod(QFile::encodeName(storePath()).constData(), 0644);
    ASSERT_TRUE(store.setValue("QM_USER_DEFAULTS_1", QString("gateway-token")));
    ASSERT_TRUE(store.synchronize());
    EXPECT_EQ(persistencePermissionBits(storePath()), mode_t(0600));
}

TEST_F(PersistenceTest, UnstorableValueIsRefusedAndChangesNothing)
{
    UserDefaults store(storePath());
    store.setValue("k", QString("before"));
    ASSERT_TRUE(store.synchronize());
    // One QDateTime inside the list makes setValue refuse the whole value, and the old text stays
    // both in memory and on disk.
    EXPECT_FALSE(store.setValue("k", QVariantList{QString("ok"), QDateTime::currentDateTime()}));
    EXPECT_TRUE(sameTyped(store.value("k"), QString("before")));
    EXPECT_TRUE(sameTyped(UserDefaults(storePath()).value("k"), QString("before")));
}

TEST_F(PersistenceTest, UnreadableStoreFileStartsEmptyAndIsKeptAside)
{
    // A valid encoded file is the base for the cut-off and trailing-garbage cases.
    const QByteArray valid = *foundation::PropertyList::encode(QVariantMap{{"k", QString("v")}});
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep.append(char(0x81));  // array of one element, nested 100000 deep
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty file", QByteArray()},
        {"text garbage", "not a settings file"},
        {"cut off half-way", valid.left(valid.size() / 2)},
        {"trailing garbage", valid + "xx"},
        {"root is a list", *foundation::PropertyList::encode(QVariantList{1})},
        {"an array claiming 2^64 elements", QByteArray::fromHex("d9d9f7a2") + "\x9b" + QByteArray(8, '\xff')},
        {"bytes claiming 2^63 length", QByteArray::fromHex("5b7fffffffffffffff00")},
        {"nesting far too deep", QByteArray::fromHex("d9d9f7") + deep},
        {"plain CBOR map without the format marker", QByteArray::fromHex("a1616b6176")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes broken bytes and then opens a store. The store must start empty, there
        // must be exactly one `.corrupt-*` copy holding exactly those bytes, and a new value must
        // save. The copy is deleted at the end so that the next case again finds exactly one.
        writeAll(storePath(), c.bytes);
        UserDefaults store(storePath());
        EXPECT_FALSE(store.contains("k"));
        ASSERT_EQ(quarantined().size(), 1);
        EXPECT_EQ(readAll(quarantined().first()), c.bytes);
        EXPECT_TRUE(store.setValue("k", QString("fresh")));
        EXPECT_TRUE(store.synchronize());
        EXPECT_TRUE(sameTyped(UserDefaults(storePath()).value("k"), QString("fresh")));
        QFile::remove(quarantined().first());
    }
}

TEST_F(PersistenceTest, EveryUnreadableFileIsKeptUnderItsOwnName)
{
    writeAll(storePath(), "first broken file");
    (void)UserDefaults(storePath()).contains("k");
    writeAll(storePath(), "second broken file");
    UserDefaults store(storePath());
    EXPECT_FALSE(store.contains("k"));

    const QStringList copies = quarantined();
    ASSERT_EQ(copies.size(), 2);
    QList<QByteArray> kept{readAll(copies[0]), readAll(copies[1])};
    // The copies are sorted by content, so the check does not depend on their file times, which
    // may be equal.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (QList<QByteArray>{"first broken file", "second broken file"}));
}

TEST_F(PersistenceTest, AFileThatCannotBeOpenedIsKeptAndThisRunsChangesJoinItLater)
{
    const QByteArray stored = *foundation::PropertyList::encode(
        QVariantMap{{"QM_USER_DEFAULTS_0", QString("login-token")}, {"k", QString("old")}});
    struct Case {
        const char *name;
        // Makes the file unopenable while `run` runs, then lets it be read again.
        std::function<void(const std::function<void()> &run)> unopenable;
    };
    const Case cases[] = {
        {"a folder in its place",
         [&](const std::function<void()> &run) {
             // A folder at the store path cannot be opened as a file, yet nothing is wrong with
             // the file's bytes.
             QFile::remove(storePath());
             ASSERT_TRUE(QDir().mkpath(storePath()));
             run();
             ASSERT_TRUE(QDir(storePath()).removeRecursively());
             writeAll(storePath(), stored);
         }},
        {"no file descriptors left",
         [&](const std::function<void()> &run) {
             writeAll(storePath(), stored);
             // The limit lasts only while run executes and is lifted when the lambda returns.
             NoFreeDescriptors limit;
             run();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<UserDefaults> store;
        c.unopenable([&] {
            store = std::make_unique<UserDefaults>(storePath());
            EXPECT_FALSE(store->contains("QM_USER_DEFAULTS_0"));
            EXPECT_TRUE(store->setValue("k", QString("this run")));
            EXPECT_TRUE(store->setValue("n", qint64(7)));
            EXPECT_TRUE(sameTyped(store->value("k"), QString("this run"))) << "runs from memory";
            // The file could not be read, so synchronize refuses to write, and the token held in
            // the file is not overwritten.
            EXPECT_FALSE(store->synchronize()) << "the unread file is not replaced";
        });
        // A file that cannot be opened is not treated as corrupt, so no copy is made.
        EXPECT_TRUE(quarantined().isEmpty()) << "nothing was wrong with the file itself";

        // Once the file can be read, this synchronize keeps the file's token and this run's k and
        // n, and this run's k wins over the file's "old". The store itself then sees the token as
        // well.
        ASSERT_TRUE(store->synchronize());
        UserDefaults reopened(storePath());
        EXPECT_TRUE(sameTyped(reopened.value("QM_USER_DEFAULTS_0"), QString("login-token")));
        EXPECT_TRUE(sameTyped(reopened.value("k"), QString("this run")));
        EXPECT_TRUE(sameTyped(reopened.value("n"), qint64(7)));
        EXPECT_TRUE(sameTyped(store->value("QM_USER_DEFAULTS_0"), QString("login-token")));
    }
}

TEST_F(PersistenceTest, ChangesOfOnePassAreOneWriteAndReadBackAtOnce)
{
    UserDefaults store(storePath());
    ASSERT_TRUE(store.setValue("first", true));
    ASSERT_TRUE(store.synchronize());
    qmtest::FileReplacements writes(storePath());
    ASSERT_TRUE(writes.isValid());

    // Twenty sets over four keys k0 to k3; the last set of k3 is i = 19.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(store.setValue(QString("k%1").arg(i % 4), qint64(i)));
        EXPECT_TRUE(sameTyped(store.value(QString("k%1").arg(i % 4)), qint64(i)));
    }
    EXPECT_EQ(writes.count(), 0) << "nothing is written while the pass runs";

    // qWaitFor runs the event loop, and one write carries all twenty changes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.hasPendingChanges(); }));
    EXPECT_EQ(writes.count(), 1);
    UserDefaults reopened(storePath());
    EXPECT_TRUE(sameTyped(reopened.value("k3"), qint64(19)));
    EXPECT_TRUE(sameTyped(reopened.value("first"), true));
}

TEST_F(PersistenceTest, StoringTheValueAlreadyStoredWritesNothing)
{
    const QVariantList list{qint64(1), QString("a")};
    const QVariantMap map{{"k", list}};
    UserDefaults store(storePath());
    ASSERT_TRUE(store.setValue("flag", false));
    ASSERT_TRUE(store.setValue("n", qint64(1)));
    ASSERT_TRUE(store.setValue("map", map));
    ASSERT_TRUE(store.synchronize());
    qmtest::FileReplacements writes(storePath());
    ASSERT_TRUE(writes.isValid());

    // Values of equal kind and equal value leave nothing pending, and the synchronize that follows
    // writes nothing.
    ASSERT_TRUE(store.setValue("flag", false));
    ASSERT_TRUE(store.setValue("n", qint64(1)));
    ASSERT_TRUE(store.setValue("map", map));
    EXPECT_FALSE(store.hasPendingChanges());
    ASSERT_TRUE(store.synchronize());
    EXPECT_EQ(writes.count(), 0);

    // Equal to Qt but stored as another kind: that is a change on disk.
    const struct {
        const char *key;
        QVariant value;
    } changes[] = {
        {"n", 1.0},
        {"flag", qint64(0)},
        {"map", QVariantMap{{"k", QVariantList{1.0, QString("a")}}}},
    };
    for (const auto &change : changes) {
        SCOPED_TRACE(change.key);
        const int before = writes.count();
        ASSERT_TRUE(store.setValue(change.key, change.value));
        EXPECT_TRUE(store.hasPendingChanges());
        ASSERT_TRUE(store.synchronize());
        EXPECT_EQ(writes.count(), before + 1);
        UserDefaults reopened(storePath());
        // The reopened value must match what this store holds, kind included.
        EXPECT_TRUE(sameTyped(reopened.value(change.key), store.value(change.key)));
    }
}

// A launch that sets a flag and clears it again before the write leaves the file's bytes
// as they were: the file is not written again, whether this store wrote it or read it.
TEST_F(PersistenceTest, ChangesThatLeaveTheBytesAsTheyWereWriteNothing)
{
    {
        UserDefaults first(storePath());
        ASSERT_TRUE(first.setValue("flag", false));
        ASSERT_TRUE(first.setValue("n", qint64(1)));
        ASSERT_TRUE(first.synchronize());
    }
    const QByteArray before = readAll(storePath());
    UserDefaults store(storePath());
    // The same steps run twice: first while the store's bytes are the ones it read from the file,
    // then after the store has written the file itself.
    const auto toggleAndChange = [&](const char *step) {
        SCOPED_TRACE(step);
        qmtest::FileReplacements writes(storePath());
        ASSERT_TRUE(writes.isValid());
        // Setting a value and then reverting it, or adding a key and then removing it, leaves the
        // bytes unchanged, so there is no write.
        ASSERT_TRUE(store.setValue("flag", true));
        ASSERT_TRUE(store.setValue("flag", false));
        ASSERT_TRUE(store.setValue("extra", QString("x")));
        ASSERT_TRUE(store.removeObject("extra"));
        ASSERT_TRUE(store.synchronize());
        EXPECT_FALSE(store.hasPendingChanges());
        EXPECT_EQ(writes.count(), 0);
        EXPECT_EQ(readAll(storePath()), before);

        // A real change is written, and so is changing it back.
        ASSERT_TRUE(store.setValue("n", qint64(2)));
        ASSERT_TRUE(store.synchronize());
        EXPECT_EQ(writes.count(), 1);
        // Going back to 1 is still a write, because the file last held n = 2; it leaves the file
        // equal to the bytes it had at the start.
        ASSERT_TRUE(store.setValue("n", qint64(1)));
        ASSERT_TRUE(store.synchronize());
        EXPECT_EQ(writes.count(), 2);
        EXPECT_EQ(readAll(storePath()), before);
    };
    toggleAndChange("the bytes as read from the file");
    toggleAndChange("the bytes as this store wrote them");

    // A file removed behind the store's back is written again.
    ASSERT_TRUE(QFile::remove(storePath()));
    // The file is gone, so even this no-change toggle writes it out again, with the same bytes as
    // before.
    ASSERT_TRUE(store.setValue("flag", true));
    ASSERT_TRUE(store.setValue("flag", false));
    ASSERT_TRUE(store.synchronize());
    EXPECT_EQ(readAll(storePath()), before);
}

TEST_F(PersistenceTest, DeferredChangesWaitInMemoryUntilTheDeferralEnds)
{
    UserDefaults store(storePath());
    ASSERT_TRUE(store.setValue("first", true));
    ASSERT_TRUE(store.synchronize());
    qmtest::FileReplacements writes(storePath());
    ASSERT_TRUE(writes.isValid());

    // While writes are deferred, changes are not written on their own.
    store.setWritesDeferred(true);
    ASSERT_TRUE(store.setValue("count", qint64(4)));
    // A write would have been queued before this marker.
    bool markerRan = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&markerRan] { markerRan = true; }, Qt::QueuedConnection);
    // Waiting for a queued marker gives the event loop a turn, so the zero count below is not just
    // a write still waiting to run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return markerRan; }));
    EXPECT_EQ(writes.count(), 0);
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_TRUE(sameTyped(store.value("count"), qint64(4))) << "readers see the change at once";

    // Ending the deferral lets the held change be written once.
    store.setWritesDeferred(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.hasPendingChanges(); }));
    EXPECT_EQ(writes.count(), 1);
    EXPECT_TRUE(sameTyped(UserDefaults(storePath()).value("count"), qint64(4)));

    // An explicit synchronize does not wait for the deferral to end.
    store.setWritesDeferred(true);
    ASSERT_TRUE(store.setValue("count", qint64(5)));
    // An explicit synchronize writes at once even while writes are deferred.
    ASSERT_TRUE(store.synchronize());
    EXPECT_EQ(writes.count(), 2);
    store.setWritesDeferred(false);
}

TEST_F(PersistenceTest, FailedWriteKeepsTheOldFileAndTheValueForThisRun)
{
    UserDefaults store(storePath());
    ASSERT_TRUE(store.setValue("small", QString("kept")));
    ASSERT_TRUE(store.synchronize());
    const QByteArray before = readAll(storePath());
    {
        // 1024 bytes is far less than largeTree needs. The write fails, the old file keeps its
        // bytes, and the value lives only in memory for this run, so a new store does not see it.
        FileSizeLimit limit(1024);
        EXPECT_TRUE(store.setValue("large", largeTree()));
        EXPECT_FALSE(store.synchronize());
    }
    EXPECT_EQ(readAll(storePath()), before);
    EXPECT_TRUE(store.contains("large"));
    EXPECT_FALSE(UserDefaults(storePath()).contains("large"));
}

TEST_F(PersistenceTest, StandardStoreFollowsTheHomeFolder)
{
    // standard() follows QUILLMERE_HOME. Pointing the variable at another folder shows a store
    // without the key, and pointing it back brings the value back.
    UserDefaults::standard().setValue("QM_USER_DEFAULTS_3", true);
    ASSERT_TRUE(UserDefaults::standard().synchronize());
    EXPECT_TRUE(UserDefaults::standard().filePath().startsWith(homePath()));
    EXPECT_TRUE(QFile::exists(UserDefaults::standard().filePath()));
    // The first home folder is saved so that it can be set again below.
    const QByteArray firstHome = qgetenv("QUILLMERE_HOME");

    QTemporaryDir otherHome;
    ASSERT_TRUE(otherHome.isValid());
    qputenv("QUILLMERE_HOME", otherHome.path().toUtf8());
    EXPECT_FALSE(UserDefaults::standard().contains("QM_USER_DEFAULTS_3"));

    qputenv("QUILLMERE_HOME", firstHome);
    EXPECT_TRUE(sameTyped(UserDefaults::standard().value("QM_USER_DEFAULTS_3"), true));
}

TEST_F(PersistenceTest, ArchiveRoundTripKeepsTheWholeReply)
{
    const QVariant reply = replyTree();
    ASSERT_TRUE(KeyedArchive::archiveRootObject(reply, archivePath()));
    EXPECT_TRUE(sameTyped(KeyedArchive::unarchiveObjectWithFile(archivePath()), reply));
}

TEST_F(PersistenceTest, MissingOrCorruptArchiveReadsAsNothing)
{
    // Reading an archive file that does not exist gives an invalid QVariant.
    EXPECT_FALSE(KeyedArchive::unarchiveObjectWithFile(archivePath()).isValid());
    ASSERT_TRUE(KeyedArchive::archiveRootObject(replyTree(), archivePath()));
    const QByteArray bytes = readAll(archivePath());
    // Dropping the last three bytes makes the file unreadable, which also gives an invalid
    // QVariant.
    writeAll(archivePath(), bytes.left(bytes.size() - 3));
    EXPECT_FALSE(KeyedArchive::unarchiveObjectWithFile(archivePath()).isValid());
}

TEST_F(PersistenceTest, ArchiveWriteCutOffHalfWayLeavesTheOldFileIntact)
{
    ASSERT_TRUE(KeyedArchive::archiveRootObject(replyTree(), archivePath()));
    const QByteArray before = readAll(archivePath());
    // This makes sure the encoded tree is far over the 4096-byte limit, so the write is cut part
    // way through.
    ASSERT_GT(foundation::PropertyList::encode(largeTree())->size(), 16 * 1024);
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(KeyedArchive::archiveRootObject(largeTree(), archivePath()));
    }
    EXPECT_EQ(readAll(archivePath()), before);
    EXPECT_TRUE(sameTyped(KeyedArchive::unarchiveObjectWithFile(archivePath()), replyTree()));
    // No half-written temporary file is left beside it.
    EXPECT_EQ(QDir(QFileInfo(archivePath()).absolutePath()).entryList(QDir::Files),
              QStringList{"archiveFile_42"});
}

TEST_F(PersistenceTest, UnarchivableValueLeavesTheOldFileIntact)
{
    ASSERT_TRUE(KeyedArchive::archiveRootObject(replyTree(), archivePath()));
    // Neither a QDateTime nor an invalid QVariant can be archived. Both calls fail and the earlier
    // archive stays readable.
    EXPECT_FALSE(KeyedArchive::archiveRootObject(
        QVariantMap{{"when", QDateTime::currentDateTime()}}, archivePath()));
    EXPECT_FALSE(KeyedArchive::archiveRootObject(QVariant(), archivePath()));
    EXPECT_TRUE(sameTyped(KeyedArchive::unarchiveObjectWithFile(archivePath()), replyTree()));
}

TEST_F(PersistenceTest, BackgroundArchivesLandInOrderOwnerOnlyAndReportOnTheMainThread)
{
    const QString folder = QFileInfo(archivePath()).absolutePath();
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    constexpr int kWrites = 30;
    int reported = 0;
    bool allOk = true;
    bool allOnMain = true;
    QObject context;
    for (int i = 0; i < kWrites; ++i) {
        // Thirty writes carry versions 0 to 29. Each report runs on the main thread for context,
        // and version 29 must be the one left on disk.
        KeyedArchive::archiveRootObjectInBackground(QVariantMap{{"version", qint64(i)}}, archivePath(), &context,
                                                    [&](bool ok) {
                                                        ++reported;
                                                        allOk = allOk && ok;
                                                        allOnMain = allOnMain
                                                            && QThread::currentThread() == qApp->thread();
                                                    });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported == kWrites; }));
    EXPECT_TRUE(allOk);
    EXPECT_TRUE(allOnMain);
    EXPECT_TRUE(sameTyped(KeyedArchive::unarchiveObjectWithFile(archivePath()),
                          QVariantMap{{"version", qint64(kWrites - 1)}}))
        << "the last write asked for is the one that stays";
    EXPECT_EQ(persistencePermissionBits(archivePath()), mode_t(0600));
    EXPECT_EQ(persistencePermissionBits(folder), mode_t(0700));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"archiveFile_42"}) << "no temporary file is left";
}

TEST_F(PersistenceTest, BackgroundArchiveOfAGoneOwnerReportsNothing)
{
    int reported = 0;
    {
        // context is destroyed before any event is processed, so its report is dropped.
        // waitForPendingWrites waits at most 5000 ms for the file itself to be written.
        QObject context;
        KeyedArchive::archiveRootObjectInBackground(replyTree(), archivePath(), &context,
                                                    [&](bool) { ++reported; });
        ASSERT_TRUE(KeyedArchive::waitForPendingWrites(5000));
    }
    // processEvents delivers anything that was queued; no report may run, because its context is
    // gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(reported, 0);
    EXPECT_TRUE(sameTyped(KeyedArchive::unarchiveObjectWithFile(archivePath()), replyTree()));
}

// Run by the case below in a program of its own (QM_ARCHIVE_EXIT_CHILD names the file): asks
// for writes with reports and lets the program end while they are still being written.
TEST(ArchiveExitChild, AsksForWritesAndEnds)
{
    // The variable is set only by the parent test below, so a normal run of the test program skips
    // this test.
    const QString path = qEnvironmentVariable("QM_ARCHIVE_EXIT_CHILD");
    if (path.isEmpty())
        GTEST_SKIP() << "run by PersistenceTest.WritesAskedForAsTheProgramEndsLandAndTheProgramEndsCleanly";
    for (int i = 0; i < kWritesAtTheEnd; ++i) {
        QVariantMap value = largeTree().toMap();
        value.insert(QStringLiteral("version"), qint64(i));
        // There is no context and the report does nothing. The test returns at once, so the
        // program ends while these writes are still in progress.
        KeyedArchive::archiveRootObjectInBackground(value, path, nullptr, [](bool) {});
    }
}

// Runs this same test program again, limited to ArchiveExitChild, and waits up to kChildMs. The
// child must end normally with code 0, and version 39 must be on disk.
TEST_F(PersistenceTest, WritesAskedForAsTheProgramEndsLandAndTheProgramEndsCleanly)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QM_ARCHIVE_EXIT_CHILD"), archivePath());
    child.setProcessEnvironment(environment);
    // The child's error output is merged into its standard output, so a failure message shows
    // everything it printed.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ArchiveExitChild.*")});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForFinished(kChildMs)) << "the program did not end";
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    const QVariantMap stored = KeyedArchive::unarchiveObjectWithFile(archivePath()).toMap();
    EXPECT_EQ(stored.value(QStringLiteral("version")), QVariant(qint64(kWritesAtTheEnd - 1)))
        << "the last write asked for is on disk";
}
