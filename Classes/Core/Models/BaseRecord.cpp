/*
 * Decides which JSON property names the model mapping skips for every record.
 */
#include "Classes/Core/Models/BaseRecord.h"

namespace core::models {

namespace {
constexpr char kStatusCodeProperty[] = "statusCode";
}

bool BaseRecord::propertyIsIgnored(const QString &propertyName)
{
    // Exact, case-sensitive match, so "StatusCode" is not ignored.
    return propertyName == QLatin1String(kStatusCodeProperty);
}

} // namespace core::models
