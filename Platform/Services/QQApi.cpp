/*
 * Keeps the QQ library's app id for this run in one function-local static string; registering sets
 * it, reset clears it, and an empty id means unregistered.
 */
#include "Platform/Services/QQApi.h"

namespace svc {
namespace {

QString &registered()
{
    static QString id;
    return id;
}

} // namespace

bool QQApi::registerApp(const QString &appId)
{
    if (appId.isEmpty())
        return false;
    registered() = appId;
    return true;
}

bool QQApi::isRegistered()
{
    return !registered().isEmpty();
}

QString QQApi::registeredId()
{
    return registered();
}

void QQApi::reset()
{
    registered().clear();
}

} // namespace svc
