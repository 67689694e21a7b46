#pragma once

#include "Classes/Core/RealTime/MarketReplyRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

namespace core::realtime {

// Parses and maps large replies on a worker thread of its own, so that a push of every
// A-share (the whole-market rankings, ids 11 and 12) or of a long watch list (id 0) never
// holds the main thread. Replies are decoded one at a time in the order given, and each
// result is handed to `done` on the receiver's thread, in that same order. Once `done`
// has run, the result (its rows, the rows they replaced, its bytes) goes back to the
// worker to be let go there.
//
// The quote rows of each ranking result carry what changed against the previous reply of
// the same id decoded here (MarketReplyRecord::stockRowChanges), so a list that shows
// that previous reply redraws only the rows that changed.
//
// Nothing of the worker is reachable from the receiver's thread until handed over: the
// worker owns the bytes it parses and the rows it remembers (implicitly shared values,
// read-only once made), and posts each finished result.
class RankingReplyDecoder {
public:
    // Smaller replies parse in a fraction of a millisecond: they stay on the caller's thread.
    static constexpr qsizetype kMinBytes = 16 * 1024;

    struct Result {
        QJsonObject reply;                           // empty when the bytes are no JSON object or were read directly
        QByteArray bytes;                            // the reply's bytes when they were read directly (not parsed)
        std::optional<MarketReplyRecord> message;  // nothing when the reply does not map
    };
    using Done = std::function<void(const Result &)>;

    // `done` runs on `receiver`'s thread while the decoder lives; the receiver must
    // outlive the decoder.
    RankingReplyDecoder(QObject *receiver, Done done);
    // Waits for the reply being decoded; results not yet handed over are dropped.
    ~RankingReplyDecoder();

    RankingReplyDecoder(const RankingReplyDecoder &) = delete;
    RankingReplyDecoder &operator=(const RankingReplyDecoder &) = delete;

    // Whether replies of `qid` are compared with the reply before (the rankings).
    [[nodiscard]] static bool decodesQid(int qid);
    // Whether large replies of `qid` are decoded off the caller's thread: the rankings
    // and the watch list's quotes.
    [[nodiscard]] static bool readsOffThread(int qid);
    // The top-level "Qid" of a reply, found without parsing the rest: an integer or a
    // text of plain characters (read up to its first non-digit). Only the top-level
    // members before the first object or array and after the last one are read, so the
    // cost does not grow with the rows; an id inside the rows is never taken for the
    // reply's. Nothing when the key is not among those members, appears more than once
    // or holds anything else; the full parse then decides, and nothing is lost by
    // guessing wrong.
    [[nodiscard]] static std::optional<int> peekQid(QByteArrayView bytes);

    // Parses and maps `bytes` on the worker.
    void decode(const QByteArray &bytes);
    // Hands an already mapped reply to `done` behind those still being decoded.
    void pass(Result result);
    // Whether results are still on their way to `done`.
    [[nodiscard]] bool busy() const;
    // The next reply of `qid` counts every row as changed (and the rows kept for the
    // comparison are let go).
    void forget(int qid);

private:
    struct State;
    struct Hub;
    void post(std::function<Result(State &)> job);

    QObject *_receiver;
    std::shared_ptr<Hub> _hub;       // receiver's thread only
    std::shared_ptr<State> _state;   // worker only
    QThreadPool _pool;               // one thread: jobs run in the order given
};

} // namespace core::realtime
