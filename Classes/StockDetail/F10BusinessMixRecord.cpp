#include "Classes/StockDetail/F10BusinessMixRecord.h"

const fnd::FieldTable<QVNRepDataF10ZygcFirstFloorModel> &QVNRepDataF10ZygcFirstFloorModel::fields()
{
    using M = QVNRepDataF10ZygcFirstFloorModel;
    static const auto table = fnd::fields<M>(
        fnd::field("date", &M::date),
        fnd::field("data", &M::data));
    return table;
}
