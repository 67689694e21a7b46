/*
 * Maps the code lookup's three keys under their members' own names. hasAdd is left out, so lookups
 * always start with it false.
 */
#include "Classes/Core/Models/CodeMatchRecord.h"

namespace core::models {

const foundation::FieldTable<CodeMatchRecord> &CodeMatchRecord::fields()
{
    using M = CodeMatchRecord;
    static const auto table =
        foundation::fields<M>(foundation::field("DaiMa", &M::DaiMa), foundation::field("ShuXing", &M::ShuXing),
                       foundation::field("MingCheng", &M::MingCheng));
    return table;
}

} // namespace core::models
