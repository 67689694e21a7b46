#include "Classes/StockDetail/F10BusinessMixListRecord.h"

const fnd::FieldTable<QVNRepDataF10ZygcModel> &QVNRepDataF10ZygcModel::fields()
{
    using M = QVNRepDataF10ZygcModel;
    static const auto table = fnd::fields<M>(
        fnd::field("Obj", &M::Obj),
        fnd::field("Data", &M::Data));
    return table;
}
