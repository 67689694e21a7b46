#include "Classes/Core/RealTime/AnnouncementRecord.h"

const fnd::FieldTable<QVNGongGaoModel> &QVNGongGaoModel::fields()
{
    using M = QVNGongGaoModel;
    static const auto table = fnd::fields<M>(fnd::field("title", &M::title),
                                             fnd::field("date", &M::date),
                                             fnd::field("source", &M::source),
                                             fnd::field("context", &M::context));
    return table;
}
