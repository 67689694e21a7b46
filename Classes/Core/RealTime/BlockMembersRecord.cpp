#include "Classes/Core/RealTime/BlockMembersRecord.h"

namespace core {

const fnd::FieldTable<BlockMembersRecord> &BlockMembersRecord::fields()
{
    using M = BlockMembersRecord;
    static const auto table = fnd::fields<M>(fnd::field("obj", &M::obj));
    return table;
}

} // namespace core
