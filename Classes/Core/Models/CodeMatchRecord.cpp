#include "Classes/Core/Models/CodeMatchRecord.h"

const fnd::FieldTable<QVNSearchStockModel> &QVNSearchStockModel::fields()
{
    using M = QVNSearchStockModel;
    static const auto table =
        fnd::fields<M>(fnd::field("DaiMa", &M::DaiMa), fnd::field("ShuXing", &M::ShuXing),
                       fnd::field("MingCheng", &M::MingCheng));
    return table;
}
