/*
 * Builds a token record from a JSON reply by reading five fields as text. textOf accepts strings
 * and numbers, so an "expires_in" of 7200 becomes "7200". Booleans, null, arrays, objects and
 * missing keys become empty text.
 */
#include "Classes/Core/Network/OpenPlatformTokenRecord.h"

#include <QJsonValue>
#include <QLocale>

namespace core::network {

namespace {

QString textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    // The shortest form drops a trailing ".0", so 7200.0 gives "7200" while 1.5 stays "1.5".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return {};
}

} // namespace

OpenPlatformTokenRecord OpenPlatformTokenRecord::fromJson(const QJsonObject &object)
{
    OpenPlatformTokenRecord model;
    model.access_token = textOf(object.value(QLatin1String("access_token")));
    model.token_type = textOf(object.value(QLatin1String("token_type")));
    model.expires_in = textOf(object.value(QLatin1String("expires_in")));
    model.scope = textOf(object.value(QLatin1String("scope")));
    model.refresh_token = textOf(object.value(QLatin1String("refresh_token")));
    return model;
}

} // namespace core::network
