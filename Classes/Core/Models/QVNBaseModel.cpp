/*
 * Ignores one property name, matched exactly and case-sensitively.
 */
#include "Classes/Core/Models/QVNBaseModel.h"

namespace {
constexpr char kStatusCodeProperty[] = "statusCode";
}

bool QVNBaseModel::propertyIsIgnored(const QString &propertyName)
{
    return propertyName == QLatin1String(kStatusCodeProperty);
}
