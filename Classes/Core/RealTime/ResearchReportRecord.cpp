#include "Classes/Core/RealTime/ResearchReportRecord.h"

namespace core {

const fnd::FieldTable<ResearchReportRecord> &ResearchReportRecord::fields()
{
    using M = ResearchReportRecord;
    static const auto table = fnd::fields<M>(fnd::field("baoGaoRiQi", &M::baoGaoRiQi),
                                             fnd::field("yanJiuJiGou", &M::yanJiuJiGou),
                                             fnd::field("pinJiLeiBie", &M::pinJiLeiBie),
                                             fnd::field("pinJiBianDong", &M::pinJiBianDong),
                                             fnd::field("yanBaoBiaoTi", &M::yanBaoBiaoTi),
                                             fnd::field("yanBaoNeiRong", &M::yanBaoNeiRong));
    return table;
}

} // namespace core
