/*
 * Keeps one app key for the run in a function-local static. An empty key is refused and leaves any
 * earlier key in place.
 */
#include "Platform/Services/WeiboApi.h"

namespace svc {
namespace {

QString &registered()
{
    static QString id;
    return id;
}

} // namespace

bool WeiboApi::registerApp(const QString &appKey)
{
    if (appKey.isEmpty())
        return false;
    registered() = appKey;
    return true;
}

bool WeiboApi::isRegistered()
{
    return !registered().isEmpty();
}

QString WeiboApi::registeredId()
{
    return registered();
}

void WeiboApi::reset()
{
    registered().clear();
}

} // namespace svc
