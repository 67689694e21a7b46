/*
 * Maps the "Obj", "TotalCount" and "Data" keys of one research-report list block onto its fields.
 * The table is built once, on the first call, and every later call returns it.
 */
#include "Classes/Core/RealTime/ResearchReportListRecord.h"

namespace core::realtime {

const foundation::FieldTable<ResearchReportListRecord> &ResearchReportListRecord::fields()
{
    using M = ResearchReportListRecord;
    static const auto table = foundation::fields<M>(foundation::field("Obj", &M::Obj), foundation::field("TotalCount", &M::TotalCount),
                                             foundation::field("Data", &M::Data));
    return table;
}

} // namespace core::realtime
