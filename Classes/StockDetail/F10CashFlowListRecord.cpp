#include "Classes/StockDetail/F10CashFlowListRecord.h"

const fnd::FieldTable<QVNRepDataF10XJLLBModel> &QVNRepDataF10XJLLBModel::fields()
{
    using M = QVNRepDataF10XJLLBModel;
    static const auto table = fnd::fields<M>(
        fnd::field("Obj", &M::Obj),
        fnd::field("Data", &M::Data));
    return table;
}
