#include "Classes/Core/Models/BaseRecord.h"

namespace {
constexpr char kStatusCodeProperty[] = "statusCode";
}

bool QVNBaseModel::propertyIsIgnored(const QString &propertyName)
{
    return propertyName == QLatin1String(kStatusCodeProperty);
}
