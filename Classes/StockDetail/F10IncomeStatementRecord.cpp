/*
 * Field table for one income-statement period: twelve text members under keys spelled as the
 * members. F10FinancialsCell shows date and seven amounts and passes dw as the unit, while cwfy,
 * glfy and yyfy are in the table but not on that cell.
 */
#include "Classes/StockDetail/F10IncomeStatementRecord.h"

namespace stockdetail {

const foundation::FieldTable<F10IncomeStatementRecord> &F10IncomeStatementRecord::fields()
{
    using M = F10IncomeStatementRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("cwfy", &M::cwfy),
        foundation::field("date", &M::date),
        foundation::field("dw", &M::dw),
        foundation::field("glfy", &M::glfy),
        foundation::field("jlr", &M::jlr),
        foundation::field("lrze", &M::lrze),
        foundation::field("tzsy", &M::tzsy),
        foundation::field("yycb", &M::yycb),
        foundation::field("yyfy", &M::yyfy),
        foundation::field("yylr", &M::yylr),
        foundation::field("yysr", &M::yysr),
        foundation::field("yywszje", &M::yywszje));
    return table;
}

} // namespace stockdetail
