#pragma once

#include <QList>
#include <QUrl>

#include <functional>

namespace services {

// Hands an address of another app's scheme (the store's "itms-apps", for one) to the
// platform. A desktop has no such apps: the address is recorded and nothing opens,
// unless an opener is installed.
class AppUrlOpener {
public:
    using Opener = std::function<bool(const QUrl &url)>;

    AppUrlOpener() = delete;

    // True when an installed opener took the address.
    static bool openURL(const QUrl &url);
    // Every address asked for in this run, oldest first.
    [[nodiscard]] static QList<QUrl> openedUrls();
    static void setOpener(Opener opener);
    // Forgets the addresses and the opener (tests).
    static void reset();
};

} // namespace services
