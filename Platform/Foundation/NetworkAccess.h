#pragma once

class QNetworkAccessManager;

namespace foundation {

// The network access managers of the main thread. Each is made on first use and kept
// until the process ends, never destroyed: destroying a QNetworkAccessManager stops its
// HTTP thread at once, and the replies that thread is still tearing down (those deleted
// just before, or with the manager) never finish their clean-up, so every destruction
// loses what they held. Objects that make requests therefore share these managers, and
// abort and delete their own replies when they go.
class NetworkAccess {
public:
    NetworkAccess() = delete;

    // The manager for requests and documents: no cache, an in-memory cookie jar.
    [[nodiscard]] static QNetworkAccessManager *manager();
};

} // namespace foundation
