#include "Classes/StockDetail/F10HolderCountRecord.h"

const fnd::FieldTable<QVNRepDataF10GBGDFirstModel> &QVNRepDataF10GBGDFirstModel::fields()
{
    using M = QVNRepDataF10GBGDFirstModel;
    static const auto table = fnd::fields<M>(
        fnd::field("Gdzhs", &M::Gdzhs),
        fnd::field("date", &M::date),
        fnd::field("Hbzj", &M::Hbzj),
        fnd::field("Hbbh", &M::Hbbh),
        fnd::field("Rjcg", &M::Rjcg),
        fnd::field("Ltgdhs", &M::Ltgdhs));
    return table;
}
