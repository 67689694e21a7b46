/*
 * Checks that a JSON value is an object whose values are scalars or arrays of such objects,
 * recursing into arrays with the depth raised by one at each level.
 */
#include "Classes/Core/RealTime/F10RawRecord.h"

#include <QJsonArray>

namespace core::realtime {

bool F10RawRecord::fits(const QJsonValue &value, int depth)
{
    // Each object level counts one against kMaxMappingDepth, which bounds the recursion.
    if (!value.isObject() || depth + 1 > foundation::kMaxMappingDepth)
        return false;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue field = it.value();
        // {"a":{"b":1}} fails here; {"a":[{"b":1}]} fits, and an empty array passes.
        if (field.isObject())
            return false;
        if (!field.isArray())
            continue;
        const QJsonArray list = field.toArray();
        // A bare value in an array fails at the isObject() check of the recursive call.
        for (const QJsonValue element : list) {
            if (!fits(element, depth + 1))
                return false;
        }
    }
    return true;
}

} // namespace core::realtime
