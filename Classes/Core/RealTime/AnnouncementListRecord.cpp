#include "Classes/Core/RealTime/AnnouncementListRecord.h"

const fnd::FieldTable<QVNGongGaoDataModel> &QVNGongGaoDataModel::fields()
{
    using M = QVNGongGaoDataModel;
    static const auto table = fnd::fields<M>(fnd::field("Obj", &M::Obj), fnd::field("TotalCount", &M::TotalCount),
                                             fnd::field("Data", &M::Data));
    return table;
}
