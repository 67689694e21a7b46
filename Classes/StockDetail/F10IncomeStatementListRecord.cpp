/*
 * Field table for an income-statement list: the code under "Obj" and its report periods under
 * "Data". F10FinancialsCell shows periods from the first such list only.
 */
#include "Classes/StockDetail/F10IncomeStatementListRecord.h"

namespace stockdetail {

const foundation::FieldTable<F10IncomeStatementListRecord> &F10IncomeStatementListRecord::fields()
{
    using M = F10IncomeStatementListRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("Obj", &M::Obj),
        foundation::field("Data", &M::Data));
    return table;
}

} // namespace stockdetail
