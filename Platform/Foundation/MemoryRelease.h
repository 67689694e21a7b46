#pragma once

namespace foundation {

// Hands the allocator's free memory back to the system. The C library keeps large
// blocks it has freed for later use once it has seen a few of them (its threshold for
// giving them straight back rises); a view that drew tens of megabytes and is gone
// calls this so that the process shrinks again. Costs a walk of the heap: call it when
// something large has gone, not per frame.
void releaseFreeMemory();

} // namespace foundation
