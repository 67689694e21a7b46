/*
 * Pairs the kind and match-list keys with their members; the static table is built on the first
 * call and reused.
 */
#include "Classes/Core/RealTime/CodeMatchGroupRecord.h"

namespace core::realtime {

const foundation::FieldTable<CodeMatchGroupRecord> &CodeMatchGroupRecord::fields()
{
    using M = CodeMatchGroupRecord;
    static const auto table =
        foundation::fields<M>(foundation::field("LeiXing", &M::LeiXing), foundation::field("ShuJu", &M::ShuJu));
    return table;
}

} // namespace core::realtime
