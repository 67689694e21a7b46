#include "Classes/StockDetail/F10HolderCountListRecord.h"

const fnd::FieldTable<QVNRepDataF10GBGDModel> &QVNRepDataF10GBGDModel::fields()
{
    using M = QVNRepDataF10GBGDModel;
    static const auto table = fnd::fields<M>(
        fnd::field("Obj", &M::Obj),
        fnd::field("Data", &M::Data));
    return table;
}
