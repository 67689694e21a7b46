/*
 * Maps the six keys of one research report onto the record's fields of the same names.
 */
#include "Classes/Core/RealTime/ResearchReportRecord.h"

namespace core::realtime {

const foundation::FieldTable<ResearchReportRecord> &ResearchReportRecord::fields()
{
    using M = ResearchReportRecord;
    // Each key string is what is read from the reply, so it must match the gateway's key exactly.
    // The table is built once, on the first call, and returned unchanged afterwards.
    static const auto table = foundation::fields<M>(foundation::field("baoGaoRiQi", &M::baoGaoRiQi),
                                             foundation::field("yanJiuJiGou", &M::yanJiuJiGou),
                                             foundation::field("pinJiLeiBie", &M::pinJiLeiBie),
                                             foundation::field("pinJiBianDong", &M::pinJiBianDong),
                                             foundation::field("yanBaoBiaoTi", &M::yanBaoBiaoTi),
                                             foundation::field("yanBaoNeiRong", &M::yanBaoNeiRong));
    return table;
}

} // namespace core::realtime
