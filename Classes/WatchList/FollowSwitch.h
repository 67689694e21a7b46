#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonObject>

#include <functional>

namespace core::baseui {
class BaseScreen;
}

namespace watchlist {

// What following or unfollowing one stock or theme asks: logged out, a write of the
// local table (false when it refuses it); logged in, a request to the maker's server.
struct FollowWrites {
    std::function<bool()> saveLocally;
    std::function<bool()> deleteLocally;
    std::function<reactive::Signal<QJsonObject>()> add;
    std::function<reactive::Signal<QJsonObject>()> remove;
};

// The error domain of a follow that the local table refused.
inline constexpr char kLocalTableErrorDomain[] = "watchlist.localTable";

// Switches one follow, the same way for stocks and themes, from the search rows, the
// headline influence rows and the stock screen's button: unfollows when `followed`,
// follows otherwise. The signal sends once whether it is followed afterwards, and
// replays that to late subscribers. Logged out, the local table answers at once; a write
// it refuses fails the signal instead (kLocalTableErrorDomain, the write-failed text).
// Logged in, the server's answer {"message":"ok"} switches; any other answer or an error
// leaves the follow as it was. The request runs to its answer whoever subscribes.
[[nodiscard]] reactive::Signal<bool> switchFollow(bool followed, const FollowWrites &writes);

// A tap on a row's follow button: switches the follow and, when it changed, shows the
// new state with `show` (at once when the local table answered; on the next pass of the
// event loop when the server did, because the table may be in the middle of its own
// delivery then). A write the local table refuses is told to the user and the row keeps
// its state; a refusal or an error from the server changes nothing. The subscription
// belongs to `requests`, the screen's bag, and `show` runs only while `screen` lives.
void switchFollowFromRow(core::baseui::BaseScreen *screen, bool followed, const FollowWrites &writes,
                         std::function<void(bool followedNow)> show, reactive::CompositeDisposable &requests);

} // namespace watchlist
