#include "Platform/Foundation/MemoryRelease.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace foundation {

void releaseFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace foundation
