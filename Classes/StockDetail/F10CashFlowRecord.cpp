#include "Classes/StockDetail/F10CashFlowRecord.h"

const fnd::FieldTable<QVNRepDataF10XJLLBFirstModel> &QVNRepDataF10XJLLBFirstModel::fields()
{
    using M = QVNRepDataF10XJLLBFirstModel;
    static const auto table = fnd::fields<M>(
        fnd::field("date", &M::date),
        fnd::field("jyxjje", &M::jyxjje),
        fnd::field("tzxjje", &M::tzxjje),
        fnd::field("czxjje", &M::czxjje),
        fnd::field("xjjzje", &M::xjjzje),
        fnd::field("dw", &M::dw));
    return table;
}
