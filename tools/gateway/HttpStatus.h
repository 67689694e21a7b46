#pragma once

namespace gateway {

// The HTTP status codes the gateway answers with by name.
inline constexpr int kSwitchingProtocols = 101;
inline constexpr int kBadRequest = 400;
inline constexpr int kUnauthorized = 401;
inline constexpr int kNotFound = 404;
inline constexpr int kMethodNotAllowed = 405;
inline constexpr int kPayloadTooLarge = 413;
inline constexpr int kServerError = 500;
inline constexpr int kNotImplemented = 501;

} // namespace gateway
