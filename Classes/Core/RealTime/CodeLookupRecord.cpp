/*
 * Pairs the keyword and result keys with their members; the static table is built on the first
 * call and reused.
 */
#include "Classes/Core/RealTime/CodeLookupRecord.h"

namespace core::realtime {

const foundation::FieldTable<CodeLookupRecord> &CodeLookupRecord::fields()
{
    using M = CodeLookupRecord;
    static const auto table =
        foundation::fields<M>(foundation::field("GuanJianZi", &M::GuanJianZi), foundation::field("JieGuo", &M::JieGuo));
    return table;
}

} // namespace core::realtime
