#pragma once

namespace account {

// The key of a main API reply's body.
inline constexpr char kPayloadKey[] = "payload";

} // namespace account
