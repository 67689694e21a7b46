#include "Classes/StockDetail/F10IncomeStatementListRecord.h"

const fnd::FieldTable<QVNRepDataF10CwtsLrbModel> &QVNRepDataF10CwtsLrbModel::fields()
{
    using M = QVNRepDataF10CwtsLrbModel;
    static const auto table = fnd::fields<M>(
        fnd::field("Obj", &M::Obj),
        fnd::field("Data", &M::Data));
    return table;
}
