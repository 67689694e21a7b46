#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <chrono>

class QNetworkReply;

namespace foundation {

// The one bound on what a reply from outside may cost the app (API replies, pictures,
// documents, news text files, tokens). Left alone, Qt keeps a reply's whole body in
// memory until it is read, however long it grows, and reports progress at most every
// 100 ms, so a bound read from progress lets a fast reply through whole.
//
// - The body is read as it arrives, on each readyRead, into the limit's own buffer,
//   and counted there; the owner takes it with takeBody() instead of reading the reply.
// - The reply's read buffer is kReadBufferBytes, for every verb and after each redirect:
//   when the app has not taken the bytes, Qt's network thread stops reading the socket and
//   the sender waits, however long the main thread is busy.
// - A reply whose declared length or whose bytes pass `maxBytes`, or that is still
//   running `maxTime` after the call (zero: no time bound beyond the request's own), is
//   marked at once, its bytes dropped and the reply aborted: it counts as past its bound
//   even when it had already finished. What is held for one reply never passes its bound
//   by more than one read: at most the read buffer, save the last read once the server has
//   closed, which Qt makes whole of what the system still holds for the socket.
//
// apply() comes right after the request is made, before its owner connects to it; the
// owner asks exceeded() first when the reply finishes. Main thread only.
class ReplyLimit {
public:
    static constexpr qint64 kReadBufferBytes = 256 * 1024;

    ReplyLimit() = delete;

    static void apply(QNetworkReply *reply, qint64 maxBytes,
                      std::chrono::milliseconds maxTime = std::chrono::milliseconds::zero());
    // Whether `reply` passed its bound (bytes or time).
    [[nodiscard]] static bool exceeded(const QNetworkReply *reply);
    // Whether it was the time bound that `reply` passed first (false when it passed its bytes
    // first, or none).
    [[nodiscard]] static bool pastTimeBound(const QNetworkReply *reply);
    // The body read so far (all of it once the reply has finished), handed over: the
    // limit keeps nothing. Empty past the bound.
    [[nodiscard]] static QByteArray takeBody(QNetworkReply *reply);
};

} // namespace foundation
