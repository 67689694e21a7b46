#pragma once

#include <QtGlobal>

#include <chrono>

class QNetworkReply;

namespace foundation {

// Bounds what one network reply may cost. Qt keeps a reply's whole body in memory until
// it is read, however long it grows; a reply under a limit is aborted as soon as its
// declared length or the bytes received pass `maxBytes`, or when it is still running
// `maxTime` after the call (zero: no time bound beyond the request's own). The aborted
// reply finishes as cancelled, and exceeded() tells its owner why, so that the screen
// shows the failure it shows for a network error. Main thread only.
class ReplyLimit {
public:
    ReplyLimit() = delete;

    static void apply(QNetworkReply *reply, qint64 maxBytes,
                      std::chrono::milliseconds maxTime = std::chrono::milliseconds::zero());
    // Whether `reply` was stopped by its limit.
    [[nodiscard]] static bool exceeded(const QNetworkReply *reply);
};

} // namespace foundation
