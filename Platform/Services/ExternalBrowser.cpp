/*
 * Opens http and https addresses through a replaceable opener, falling back to the desktop's
 * default handler when none is set. It keeps a process-wide list of the addresses that were
 * actually opened.
 */
#include "Platform/Services/ExternalBrowser.h"

#include <QDesktopServices>
#include <QLoggingCategory>

namespace services {

namespace {

Q_LOGGING_CATEGORY(lcBrowser, "qm.services.browser")

struct BrowserState {
    ExternalBrowser::Opener opener;
    QList<QUrl> opened;
};

BrowserState &browserState()
{
    static BrowserState s;
    return s;
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

bool ExternalBrowser::openUrl(const QUrl &url)
{
    if (!isWebAddress(url)) {
        // Only the scheme goes to the log, never the whole address.
        qCWarning(lcBrowser) << "not a web address, not opened:" << url.scheme();
        return false;
    }
    BrowserState &s = browserState();
    const bool opened = s.opener ? s.opener(url) : QDesktopServices::openUrl(url);
    // Unlike AppUrlOpener, an address is recorded only when the opener reports success.
    if (opened)
        s.opened.append(url);
    return opened;
}

QList<QUrl> ExternalBrowser::openedUrls()
{
    return browserState().opened;
}

void ExternalBrowser::setOpener(Opener opener)
{
    browserState().opener = std::move(opener);
}

void ExternalBrowser::reset()
{
    browserState() = BrowserState{};
}

} // namespace services
