#include "Platform/Foundation/MemoryRelease.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

// The "VmFlags:" line of the mapping that holds the address, from /proc/self/smaps.
QByteArray flagsOfMappingAt(const void *address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const auto target = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        // A mapping's line starts "start-end perms ..."; its fields' lines "Name: value".
        if (dash > 0 && space > dash) {
            bool okStart = false;
            bool okEnd = false;
            const auto start = line.left(dash).toULongLong(&okStart, 16);
            const auto end = line.mid(dash + 1, space - dash - 1).toULongLong(&okEnd, 16);
            inside = okStart && okEnd && start <= target && target < end;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line;
        }
    }
    return {};
}

} // namespace

// What the launch allocates after the reserve, small blocks and blocks larger than the C
// library would otherwise map on their own, lands in memory advised for huge pages.
TEST(LaunchHeapTest, AllocationsAfterTheReserveLandInHugePageMemory)
{
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the reserve is for the C library's own allocator";
#endif
    if (!QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
        GTEST_SKIP() << "this system has no transparent huge pages";
    foundation::reserveLaunchHeap();
    // Sizes no earlier free left lying around, so they come from the heap's free end.
    void *volatile first = std::malloc(300 * 1024);
    void *volatile large = std::malloc(2 * 1024 * 1024);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_TRUE(flagsOfMappingAt(first).contains(" hg")) << flagsOfMappingAt(first).constData();
    EXPECT_TRUE(flagsOfMappingAt(large).contains(" hg")) << flagsOfMappingAt(large).constData();
    std::free(large);
    std::free(first);
}
