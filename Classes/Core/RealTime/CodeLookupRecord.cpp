#include "Classes/Core/RealTime/CodeLookupRecord.h"

namespace core {

const fnd::FieldTable<CodeLookupRecord> &CodeLookupRecord::fields()
{
    using M = CodeLookupRecord;
    static const auto table =
        fnd::fields<M>(fnd::field("GuanJianZi", &M::GuanJianZi), fnd::field("JieGuo", &M::JieGuo));
    return table;
}

} // namespace core
