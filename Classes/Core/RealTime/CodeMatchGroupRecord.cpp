#include "Classes/Core/RealTime/CodeMatchGroupRecord.h"

namespace core {

const fnd::FieldTable<CodeMatchGroupRecord> &CodeMatchGroupRecord::fields()
{
    using M = CodeMatchGroupRecord;
    static const auto table =
        fnd::fields<M>(fnd::field("LeiXing", &M::LeiXing), fnd::field("ShuJu", &M::ShuJu));
    return table;
}

} // namespace core
