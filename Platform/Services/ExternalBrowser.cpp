#include "Platform/Services/ExternalBrowser.h"

#include <QDesktopServices>
#include <QLoggingCategory>

namespace svc {

namespace {

Q_LOGGING_CATEGORY(lcBrowser, "qm.services.browser")

struct State {
    ExternalBrowser::Opener opener;
    QList<QUrl> opened;
};

State &state()
{
    static State s;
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
        qCWarning(lcBrowser) << "not a web address, not opened:" << url.scheme();
        return false;
    }
    State &s = state();
    const bool opened = s.opener ? s.opener(url) : QDesktopServices::openUrl(url);
    if (opened)
        s.opened.append(url);
    return opened;
}

QList<QUrl> ExternalBrowser::openedUrls()
{
    return state().opened;
}

void ExternalBrowser::setOpener(Opener opener)
{
    state().opener = std::move(opener);
}

void ExternalBrowser::reset()
{
    state() = State{};
}

} // namespace svc
