/*
 * Tests NotificationCenter, which hands a posted Notification (name, object, userInfo) to the
 * callbacks registered for that name, each tied to a QObject owner. The fixture gives each test a
 * center of its own and records each delivery as a tag in calls, so the checks cover order and
 * count. The cases cover delivery order, removal by id, by owner and by owner plus name, owners
 * destroyed before or during a delivery, observers added or removed while a post runs, nested
 * posts, and the shared default center.
 */
#include "Platform/Foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>

#include <memory>

using foundation::Notification;
using foundation::NotificationCenter;

namespace {

constexpr char kConnected[] = "NotificationWebSocketConnected";
constexpr char kFailed[] = "NotificationWebSocketFailed";

// A center of its own per test, so nothing leaks between tests through the default one.
struct NotificationCenterTest : ::testing::Test {
    NotificationCenter center;
    QStringList calls;
    QObject owner;

    // The callback appends tag to calls on each post of name; destroying `by`, or removing it,
    // ends the delivery.
    void observe(const QString &name, QObject *by, const QString &tag)
    {
        center.addObserver(name, by, [this, tag](const Notification &) { calls << tag; });
    }
};

} // namespace

TEST_F(NotificationCenterTest, DeliversToObserversOfTheNameInTheOrderAdded)
{
    QObject second;
    observe(kConnected, &owner, "a");
    observe(kFailed, &owner, "other name");
    observe(kConnected, &second, "b");
    observe(kConnected, &owner, "c");
    Notification received;
    // This observer copies the whole Notification so that the object and userInfo that were posted
    // can be checked.
    center.addObserver(kConnected, &owner, [&](const Notification &n) { received = n; });

    // Only the kConnected observers run, in the order they were added, whichever owner they have;
    // the kFailed observer does not run.
    center.post(kConnected, QVariant(7), {{"reason", "test"}});

    EXPECT_EQ(calls, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(received.name, kConnected);
    EXPECT_EQ(received.object, QVariant(7));
    EXPECT_EQ(received.userInfo.value("reason"), QVariant("test"));
}

TEST_F(NotificationCenterTest, DestroyedOwnerNoLongerObserves)
{
    auto shortLived = std::make_unique<QObject>();
    observe(kConnected, shortLived.get(), "gone");
    observe(kConnected, &owner, "stays");
    // The owner is destroyed without any removeObserver call, and its observer still stops
    // receiving.
    shortLived.reset();
    center.post(kConnected);
    EXPECT_EQ(calls, QStringList{"stays"});
}

TEST_F(NotificationCenterTest, RemovingByOwnerAndNameLeavesTheOwnersOtherNames)
{
    observe(kConnected, &owner, "connected");
    observe(kFailed, &owner, "failed");
    // Removing with a name drops only that name for the owner, and removing without one drops all
    // of the owner's names.
    center.removeObserver(&owner, kConnected);
    center.post(kConnected);
    center.post(kFailed);
    EXPECT_EQ(calls, QStringList{"failed"});
    center.removeObserver(&owner);
    center.post(kFailed);
    EXPECT_EQ(calls, QStringList{"failed"});
}

TEST_F(NotificationCenterTest, ObserverRemovingItselfDuringDeliveryIsSafeAndRunsOnce)
{
    // The lambda captures self by reference, so it reads the id that addObserver returns even
    // though the id is assigned after registration.
    NotificationCenter::ObserverId self = 0;
    self = center.addObserver(kConnected, &owner, [&](const Notification &) {
        calls << "once";
        center.removeObserver(self);
    });
    observe(kConnected, &owner, "after");
    center.post(kConnected);
    // In the first post the self-removing observer runs and "after" still runs. In the second post
    // only "after" runs.
    center.post(kConnected);
    EXPECT_EQ(calls, (QStringList{"once", "after", "after"}));
}

TEST_F(NotificationCenterTest, ObserverRemovedByAnEarlierOneIsSkipped)
{
    QObject victim;
    center.addObserver(kConnected, &owner, [&](const Notification &) {
        calls << "first";
        // The victim is removed before its turn in this same post, and it is skipped.
        center.removeObserver(&victim);
    });
    observe(kConnected, &victim, "victim");
    center.post(kConnected);
    EXPECT_EQ(calls, QStringList{"first"});
}

TEST_F(NotificationCenterTest, OwnerDestroyedByAnEarlierObserverIsSkipped)
{
    auto screen = std::make_unique<QObject>();
    // This callback destroys the owner of the next observer while the post is still running.
    center.addObserver(kConnected, &owner, [&](const Notification &) { screen.reset(); });
    observe(kConnected, screen.get(), "dead screen");
    center.post(kConnected);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(NotificationCenterTest, ObserverAddedDuringDeliveryGetsOnlyLaterPosts)
{
    bool added = false;
    center.addObserver(kConnected, &owner, [&](const Notification &) {
        if (!added) {
            added = true;
            // An observer added while a post runs is not called by that post; it first runs on the
            // next post.
            observe(kConnected, &owner, "new");
        }
    });
    center.post(kConnected);
    EXPECT_TRUE(calls.isEmpty());
    center.post(kConnected);
    EXPECT_EQ(calls, QStringList{"new"});
}

TEST_F(NotificationCenterTest, PostingFromInsideADeliveryDeliversTheInnerNoticeAtOnce)
{
    center.addObserver(kConnected, &owner, [&](const Notification &) {
        calls << "outer start";
        // The inner post finishes all of its deliveries before the outer callback goes on.
        center.post(kFailed);
        calls << "outer end";
    });
    observe(kFailed, &owner, "inner");
    center.post(kConnected);
    EXPECT_EQ(calls, (QStringList{"outer start", "inner", "outer end"}));
}

TEST_F(NotificationCenterTest, DefaultCenterIsOneSharedInstance)
{
    // defaultCenter returns the same object on every call. The observer added here ends when owner
    // is destroyed along with the fixture, so it does not stay behind in the shared center.
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
    NotificationCenter::defaultCenter().addObserver(kConnected, &owner,
                                                    [&](const Notification &) { calls << "shared"; });
    NotificationCenter::defaultCenter().post(kConnected);
    EXPECT_EQ(calls, QStringList{"shared"});
}
