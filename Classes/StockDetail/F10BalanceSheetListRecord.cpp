#include "Classes/StockDetail/F10BalanceSheetListRecord.h"

const fnd::FieldTable<QVNRepDataF10CwtsZCFZBModel> &QVNRepDataF10CwtsZCFZBModel::fields()
{
    using M = QVNRepDataF10CwtsZCFZBModel;
    static const auto table = fnd::fields<M>(
        fnd::field("Obj", &M::Obj),
        fnd::field("Data", &M::Data));
    return table;
}
