#include "Classes/Core/RealTime/ResearchReportListRecord.h"

namespace core {

const fnd::FieldTable<ResearchReportListRecord> &ResearchReportListRecord::fields()
{
    using M = ResearchReportListRecord;
    static const auto table = fnd::fields<M>(fnd::field("Obj", &M::Obj), fnd::field("TotalCount", &M::TotalCount),
                                             fnd::field("Data", &M::Data));
    return table;
}

} // namespace core
