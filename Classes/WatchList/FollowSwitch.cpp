/*
 * Runs one follow switch. switchFollow writes the local table when logged out, or sends the add or
 * remove request when logged in, and returns a signal of the resulting state. switchFollowFromRow
 * subscribes for a row button and shows the new state either at once or on a later pass of the
 * event loop.
 */
#include "Classes/WatchList/FollowSwitch.h"

#include "Classes/Core/BaseUI/BaseScreen.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/WatchList/StockSearchRequests.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/Reactive/Subject.h"

#include <QTimer>

#include <memory>

namespace watchlist {

reactive::Signal<bool> switchFollow(bool followed, const FollowWrites &writes)
{
    if (core::storage::SettingsStore::getLoginToken().isEmpty()) {
        // Unfollowing deletes and following saves. On success the flipped state is returned at
        // once: followed = true gives just(false).
        if (followed ? writes.deleteLocally() : writes.saveLocally())
            return reactive::Signal<bool>::just(!followed);
        return reactive::Signal<bool>::error(reactive::Error{0, QString::fromLatin1(kLocalTableErrorDomain),
                                                             QString::fromUtf8(core::storage::DatabaseStore::kWriteFailedText), {}});
    }
    const reactive::Signal<QJsonObject> request = followed ? writes.remove() : writes.add();
    reactive::ReplaySubject<bool> result;
    request.startDetached(
        "the server's answer is kept for whoever subscribes, however late",
        [followed, result](const QJsonObject &reply) {
            result.sendNext(StockSearchRequests::isOk(reply) ? !followed : followed);
        },
        [followed, result](const reactive::Error &) {
            // A failed request sends the unchanged state before completing, instead of ending the
            // signal with an error.
            result.sendNext(followed);
            result.sendCompleted();
        },
        [result] { result.sendCompleted(); });
    return result.signal();
}

void switchFollowFromRow(core::baseui::BaseScreen *screen, bool followed, const FollowWrites &writes,
                         std::function<void(bool)> show, reactive::CompositeDisposable &requests)
{
    // The local table answers inside subscribe(); the server later.
    const auto subscribing = std::make_shared<bool>(true);
    // An unchanged state shows nothing. The flag is true only while subscribe() runs, so a local
    // answer shows at once. A later server answer is deferred with singleShot(0) on screen as
    // context, so it is dropped if the screen is deleted first.
    const auto shown = [screen, followed, show = std::move(show), subscribing](bool now) {
        if (now == followed)
            return;
        if (*subscribing) {
            show(now);
            return;
        }
        QTimer::singleShot(0, screen, [show, now] { show(now); });
    };
    const auto refused = [screen](const reactive::Error &error) {
        // Only local-table refusals reach this callback: switchFollow turns server errors into a
        // value, not an error.
        if (error.domain == QLatin1String(kLocalTableErrorDomain))
            core::baseui::BaseScreen::showWriteFailed(screen->view());
    };
    requests.add(
        switchFollow(followed, writes).subscribe(reactive::guard(screen, shown), reactive::guard(screen, refused)));
    *subscribing = false;
}

} // namespace watchlist
