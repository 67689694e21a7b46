#include "Platform/Foundation/TestHooks.h"

#include <QStringList>

#include <gtest/gtest.h>

using foundation::TestHooks;

namespace {

// The counters outlive each case: the hooks keep what was registered for the process.
int gPictures = 0;
int gChecks = 0;

// What a wait for quiet reads: every kind with work in flight, in the order the kinds were
// first registered, and nothing of a kind at 0.
TEST(TestHooks, PendingWorkListsTheKindsInFlightInTheOrderRegistered)
{
    gPictures = 0;
    gChecks = 0;
    TestHooks::registerPendingWork("test pictures", [] { return gPictures; });
    TestHooks::registerPendingWork("test checks", [] { return gChecks; });
    EXPECT_EQ(TestHooks::pendingWork("test pictures"), 0);
    for (const TestHooks::Pending &pending : TestHooks::pendingWork())
        EXPECT_FALSE(pending.kind.startsWith(QLatin1String("test "))) << "nothing is in flight";

    gChecks = 2;
    gPictures = 1;
    QStringList kinds;
    for (const TestHooks::Pending &pending : TestHooks::pendingWork()) {
        if (pending.kind.startsWith(QLatin1String("test ")))
            kinds.append(QStringLiteral("%1 %2").arg(pending.count).arg(pending.kind));
    }
    EXPECT_EQ(kinds, QStringList({QStringLiteral("1 test pictures"), QStringLiteral("2 test checks")}));
    EXPECT_EQ(TestHooks::pendingWork("test checks"), 2);
    EXPECT_EQ(TestHooks::pendingWork("never registered"), 0);
}

// A kind registered again (an owner made anew) is counted once, by its last counter, in
// its first place.
TEST(TestHooks, AKindRegisteredAgainIsCountedByItsLastCounter)
{
    TestHooks::registerPendingWork("again tiles", [] { return 5; });
    TestHooks::registerPendingWork("again other", [] { return 1; });
    TestHooks::registerPendingWork("again tiles", [] { return 3; });
    QStringList kinds;
    for (const TestHooks::Pending &pending : TestHooks::pendingWork()) {
        if (pending.kind.startsWith(QLatin1String("again ")))
            kinds.append(QStringLiteral("%1 %2").arg(pending.count).arg(pending.kind));
    }
    EXPECT_EQ(kinds, QStringList({QStringLiteral("3 again tiles"), QStringLiteral("1 again other")}));
}

// A reader's own time bound holds until a test sets one under its name, and again once it
// is cleared or set to zero.
TEST(TestHooks, ATimeBoundSetUnderANameReplacesTheReadersOwnUntilCleared)
{
    using std::chrono::milliseconds;
    const milliseconds own(30000);
    EXPECT_EQ(TestHooks::timeBound(TestHooks::kTextFileTime, own), own);
    TestHooks::setTimeBound(TestHooks::kTextFileTime, milliseconds(500));
    TestHooks::setTimeBound(TestHooks::kPdfCheckTime, milliseconds(60000));
    EXPECT_EQ(TestHooks::timeBound(TestHooks::kTextFileTime, own), milliseconds(500));
    EXPECT_EQ(TestHooks::timeBound(TestHooks::kTextFileIdleTime, own), own) << "another name";
    TestHooks::setTimeBound(TestHooks::kTextFileTime, milliseconds(700));
    EXPECT_EQ(TestHooks::timeBound(TestHooks::kTextFileTime, own), milliseconds(700));
    TestHooks::setTimeBound(TestHooks::kTextFileTime, milliseconds::zero());
    EXPECT_EQ(TestHooks::timeBound(TestHooks::kTextFileTime, own), own);
    TestHooks::clearTimeBounds();
    EXPECT_EQ(TestHooks::timeBound(TestHooks::kPdfCheckTime, own), own);
}

} // namespace
