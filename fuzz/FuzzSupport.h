#pragma once

// What every fuzz program shares: one application object, a home folder of the run's
// own, every base address on a closed loopback port, and Qt's messages kept quiet.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace qmfuzz {

// Call from LLVMFuzzerInitialize. A widget application (offscreen) when `widgets`,
// a core one otherwise. QM_FUZZ_VERBOSE=1 lets Qt's messages through.
void start(bool widgets = false);

// The fuzzer's bytes as an owning QByteArray (its own allocation, so AddressSanitizer
// sees a read past the end of the input).
[[nodiscard]] QByteArray bytes(const uint8_t *data, size_t size);

// Delivers posted events and runs pending deferred deletes.
void drainEvents();

// Removes every file and folder under the run's home folder, keeping the folder.
void clearHome();

} // namespace qmfuzz
