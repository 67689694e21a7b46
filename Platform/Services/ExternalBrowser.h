#pragma once

#include <QList>
#include <QUrl>

#include <functional>

namespace services {

// Opens a web address in the user's own browser, outside the app (a company's
// website, for one). Only http and https addresses are handed on; anything else
// (file:, javascript:, an app scheme) is refused, so text from a server cannot make
// the app open a local file or another program.
//
// Tests replace the opener with setOpener() and read what was asked in openedUrls().
class ExternalBrowser {
public:
    using Opener = std::function<bool(const QUrl &url)>;

    // True when the address was handed to the browser.
    static bool openUrl(const QUrl &url);
    // Every address handed on in this run, oldest first.
    [[nodiscard]] static QList<QUrl> openedUrls();

    // Replaces how addresses are opened; an empty opener restores the desktop's browser.
    static void setOpener(Opener opener);
    // Forgets openedUrls() and restores the desktop's browser (tests).
    static void reset();
};

} // namespace services
