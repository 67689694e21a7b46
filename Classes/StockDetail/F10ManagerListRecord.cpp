#include "Classes/StockDetail/F10ManagerListRecord.h"

const fnd::FieldTable<QVNRepDataF10gsggModel> &QVNRepDataF10gsggModel::fields()
{
    using M = QVNRepDataF10gsggModel;
    static const auto table = fnd::fields<M>(
        fnd::field("Obj", &M::Obj),
        fnd::field("data", &M::data));
    return table;
}
