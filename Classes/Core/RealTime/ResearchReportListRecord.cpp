#include "Classes/Core/RealTime/ResearchReportListRecord.h"

const fnd::FieldTable<QVNYanBaoDataModel> &QVNYanBaoDataModel::fields()
{
    using M = QVNYanBaoDataModel;
    static const auto table = fnd::fields<M>(fnd::field("Obj", &M::Obj), fnd::field("TotalCount", &M::TotalCount),
                                             fnd::field("Data", &M::Data));
    return table;
}
