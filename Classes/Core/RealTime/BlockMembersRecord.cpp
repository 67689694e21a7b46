/*
 * Pairs the single key "obj" with the member-code list; the table is built once and reused.
 */
#include "Classes/Core/RealTime/BlockMembersRecord.h"

namespace core::realtime {

const foundation::FieldTable<BlockMembersRecord> &BlockMembersRecord::fields()
{
    using M = BlockMembersRecord;
    static const auto table = foundation::fields<M>(foundation::field("obj", &M::obj));
    return table;
}

} // namespace core::realtime
