#include "Platform/Foundation/MemoryRelease.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__GLIBC__) && defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define QM_LAUNCH_HEAP 1
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#endif

namespace foundation {

void releaseFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

#if defined(QM_LAUNCH_HEAP)
namespace {

constexpr std::size_t kLaunchHeapBytes = std::size_t(8) << 20;
constexpr std::uintptr_t kHugePageBytes = std::uintptr_t(2) << 20;
// The C library's header in front of each block it hands out.
constexpr std::uintptr_t kChunkHeaderBytes = 2 * sizeof(std::size_t);

// The small pages between the heap's old end and the first huge page: taken once and never
// touched, so that the allocations after it start in the huge pages.
void *gBelowHugePages = nullptr;
bool gReserved = false;

} // namespace
#endif

void reserveLaunchHeap()
{
#if defined(QM_LAUNCH_HEAP)
    if (std::exchange(gReserved, true))
        return;
    // A block this large gets a mapping of its own; giving it back raises the threshold
    // for own mappings to its size, so the next one comes from the heap, which grows once.
    // (volatile: the compiler may drop an allocation that is only freed.)
    void *volatile mapped = std::malloc(kLaunchHeapBytes);
    std::free(mapped);
    auto *const before = static_cast<char *>(sbrk(0));
    void *volatile grown = std::malloc(kLaunchHeapBytes);
    auto *const after = static_cast<char *>(sbrk(0));
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(before) + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(after) & ~(kHugePageBytes - 1);
    const auto blockStart = reinterpret_cast<std::uintptr_t>(static_cast<void *>(grown)) - kChunkHeaderBytes;
    const bool grewHere = grown && after > before && to > from && blockStart < from;
    if (grewHere)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
    std::free(grown);
    // The freed block is the heap's free end again, starting where it started: a block
    // reaching up to the first huge page keeps the pages below it out of use.
    if (grewHere && from - blockStart >= 4 * kChunkHeaderBytes) {
        gBelowHugePages = std::malloc(from - blockStart - kChunkHeaderBytes / 2);
        // Taken from elsewhere (a free block of that size): it keeps nothing out of use.
        if (reinterpret_cast<std::uintptr_t>(gBelowHugePages) - kChunkHeaderBytes != blockStart) {
            std::free(gBelowHugePages);
            gBelowHugePages = nullptr;
        }
    }
#endif
}

} // namespace foundation
