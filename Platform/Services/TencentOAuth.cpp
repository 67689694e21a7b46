/*
 * Keeps one application id for the run in a function-local static. An empty id is refused and
 * leaves any earlier id in place.
 */
#include "Platform/Services/TencentOAuth.h"

namespace svc {
namespace {

QString &registered()
{
    static QString id;
    return id;
}

} // namespace

bool TencentOAuth::registerApp(const QString &appId)
{
    if (appId.isEmpty())
        return false;
    registered() = appId;
    return true;
}

bool TencentOAuth::isRegistered()
{
    return !registered().isEmpty();
}

QString TencentOAuth::registeredId()
{
    return registered();
}

void TencentOAuth::reset()
{
    registered().clear();
}

} // namespace svc
