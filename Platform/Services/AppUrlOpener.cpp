/*
 * Keeps one process-wide list of every requested address and an optional opener, and hands each
 * request to that opener.
 */
#include "Platform/Services/AppUrlOpener.h"

namespace services {
namespace {

struct UrlOpenerState {
    QList<QUrl> opened;
    AppUrlOpener::Opener opener;
};

UrlOpenerState &urlOpenerState()
{
    static UrlOpenerState instance;
    return instance;
}

} // namespace

bool AppUrlOpener::openURL(const QUrl &url)
{
    // The address is recorded before the opener is asked, so openedUrls lists it even when no
    // opener is installed and false is returned.
    urlOpenerState().opened.append(url);
    return urlOpenerState().opener ? urlOpenerState().opener(url) : false;
}

QList<QUrl> AppUrlOpener::openedUrls()
{
    return urlOpenerState().opened;
}

void AppUrlOpener::setOpener(Opener opener)
{
    urlOpenerState().opener = std::move(opener);
}

void AppUrlOpener::reset()
{
    urlOpenerState() = UrlOpenerState();
}

} // namespace services
