#include "Classes/StockDetail/F10IncomeStatementListRecord.h"

namespace stock {

const fnd::FieldTable<F10IncomeStatementListRecord> &F10IncomeStatementListRecord::fields()
{
    using M = F10IncomeStatementListRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("Obj", &M::Obj),
        fnd::field("Data", &M::Data));
    return table;
}

} // namespace stock
