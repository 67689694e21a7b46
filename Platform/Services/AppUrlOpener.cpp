#include "Platform/Services/AppUrlOpener.h"

namespace svc {
namespace {

struct State {
    QList<QUrl> opened;
    AppUrlOpener::Opener opener;
};

State &state()
{
    static State instance;
    return instance;
}

} // namespace

bool AppUrlOpener::openURL(const QUrl &url)
{
    state().opened.append(url);
    return state().opener ? state().opener(url) : false;
}

QList<QUrl> AppUrlOpener::openedUrls()
{
    return state().opened;
}

void AppUrlOpener::setOpener(Opener opener)
{
    state().opener = std::move(opener);
}

void AppUrlOpener::reset()
{
    state() = State();
}

} // namespace svc
