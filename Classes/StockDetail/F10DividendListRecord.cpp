#include "Classes/StockDetail/F10DividendListRecord.h"

const fnd::FieldTable<QVNRepDataF10fhkgModel> &QVNRepDataF10fhkgModel::fields()
{
    using M = QVNRepDataF10fhkgModel;
    static const auto table = fnd::fields<M>(
        fnd::field("Obj", &M::Obj),
        fnd::field("Data", &M::Data));
    return table;
}
