#pragma once

#include "Platform/Foundation/ModelMapper.h"

#include <QJsonObject>
#include <QJsonValue>

namespace core::realtime {

// One element of an F10 array ("RepDataF10...Output"), held as it came until the
// F10 pages give it a typed model. Every F10 model is made of texts (numbers kept
// as their decimal text) and lists of further such models, so an element maps
// only when it is an object whose values are texts, numbers, bools or nulls, or
// arrays of elements of that same shape; anything else (an object where a text
// belongs, a list of bare values) makes the whole reply map to nothing.
class F10RawRecord {
public:
    QJsonObject fields;

    [[nodiscard]] static bool fits(const QJsonValue &value, int depth);
};

} // namespace core::realtime

template <>
struct foundation::JsonConverter<core::realtime::F10RawRecord> {
    static constexpr bool kNullable = false;
    static bool read(const QJsonValue &value, core::realtime::F10RawRecord &out, int depth)
    {
        if (!core::realtime::F10RawRecord::fits(value, depth))
            return false;
        out.fields = value.toObject();
        return true;
    }
    static QJsonValue write(const core::realtime::F10RawRecord &record) { return record.fields; }
};
