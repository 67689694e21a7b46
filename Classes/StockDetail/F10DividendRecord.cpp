#include "Classes/StockDetail/F10DividendRecord.h"

const fnd::FieldTable<QVNRepDataF10fhkgFirstModel> &QVNRepDataF10fhkgFirstModel::fields()
{
    using M = QVNRepDataF10fhkgFirstModel;
    static const auto table = fnd::fields<M>(
        fnd::field("Date", &M::Date),
        fnd::field("Gqdjr", &M::Gqdjr),
        fnd::field("Cqcxr", &M::Cqcxr),
        fnd::field("Mgsg", &M::Mgsg),
        fnd::field("Mgzz", &M::Mgzz),
        fnd::field("Mgfh", &M::Mgfh),
        fnd::field("Mgp", &M::Mgp));
    return table;
}
