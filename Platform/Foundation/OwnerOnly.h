#pragma once

#include <sys/stat.h>

namespace foundation {

// The modes of what the app keeps for its user alone: settings, archives and their folders.
inline constexpr mode_t kOwnerOnlyFile = S_IRUSR | S_IWUSR;
inline constexpr mode_t kOwnerOnlyFolder = S_IRWXU;

} // namespace foundation
