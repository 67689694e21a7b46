#pragma once

#include "Classes/Core/RealTime/MarketRequestId.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace core::realtime {

// Which object owns each market-data request id now. The gateway keeps one standing
// request per id and connection, and a new request of an id replaces the one before
// it, so an id belongs to whoever asked for it last: a sender claims the id when it
// sends, and when it goes away (or stops) it ends the id only while it still owns it
// (releaseIfOwner() says so). Leaving a screen thus never ends the request of a
// screen that asked after it. Owners are guarded pointers: a destroyed owner owns
// nothing. A cancel sent without asking who owns the id changes no record.
//
// A claim takes the id from its current owner. That is a hand-over when the current
// owner is gone or is the claimer itself, when both are of one class (another screen
// or chart of the same kind asks for its own data), or when the id is one that
// different kinds of owner share by design (isSharedRequestId()). Any other claim
// means that two unrelated live owners use one id: the conflict handler is told (by
// default a fatal error in debug builds and a warning in release builds).
//
// Main thread only.
class RequestOwners {
public:
    struct Conflict {
        MarketRequestId id;
        QPointer<QObject> holder;  // the live owner the id was taken from
        QPointer<QObject> claimer;
    };
    using ConflictHandler = std::function<void(const Conflict &)>;

    // `owner` now owns `id`. A null owner clears the record: the id's request is then
    // nobody's to end.
    void claim(MarketRequestId id, QObject *owner);
    // True, and the record cleared, when `owner` owns `id`; false otherwise (a null
    // owner owns nothing).
    bool releaseIfOwner(MarketRequestId id, const QObject *owner);
    // The current owner of `id`, or null.
    [[nodiscard]] QObject *ownerOf(MarketRequestId id) const;
    [[nodiscard]] bool isOwner(MarketRequestId id, const QObject *owner) const;

    // Whether `claimer` taking `id` from the live `holder` is a hand-over (see above).
    [[nodiscard]] static bool isHandOver(MarketRequestId id, const QObject *holder, const QObject *claimer);
    // The text a conflict is reported with.
    [[nodiscard]] static QString describe(const Conflict &conflict);

    // Replaces the conflict handler for every client (tests record conflicts); an
    // empty handler restores the default. Returns the handler it replaced.
    static ConflictHandler setConflictHandler(ConflictHandler handler);

private:
    QHash<int, QPointer<QObject>> _owners;
};

} // namespace core::realtime
