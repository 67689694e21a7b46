#pragma once

namespace foundation {

// Hands the allocator's free memory back to the system. The C library keeps large
// blocks it has freed for later use once it has seen a few of them (its threshold for
// giving them straight back rises); a view that drew tens of megabytes and is gone
// calls this so that the process shrinks again. Costs a walk of the heap: call it when
// something large has gone, not per frame.
void releaseFreeMemory();

// Called first thing in main(): grows the heap once by a few megabytes and asks the
// system to back that part with huge pages, so that what the launch allocates before the
// first frame (the screens, the fonts' tables, the window's buffer) comes into the
// process a few large pages at a time instead of a page fault per 4 KiB. Raises the C
// library's threshold for giving large blocks their own mapping to that size (where it
// would have gone after the first such block anyway). Does nothing where the C library
// or the system has no such thing, or when called a second time.
void reserveLaunchHeap();

} // namespace foundation
