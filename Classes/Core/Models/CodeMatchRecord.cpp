#include "Classes/Core/Models/CodeMatchRecord.h"

namespace core {

const fnd::FieldTable<CodeMatchRecord> &CodeMatchRecord::fields()
{
    using M = CodeMatchRecord;
    static const auto table =
        fnd::fields<M>(fnd::field("DaiMa", &M::DaiMa), fnd::field("ShuXing", &M::ShuXing),
                       fnd::field("MingCheng", &M::MingCheng));
    return table;
}

} // namespace core
