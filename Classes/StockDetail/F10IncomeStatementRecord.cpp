#include "Classes/StockDetail/F10IncomeStatementRecord.h"

namespace stock {

const fnd::FieldTable<F10IncomeStatementRecord> &F10IncomeStatementRecord::fields()
{
    using M = F10IncomeStatementRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("cwfy", &M::cwfy),
        fnd::field("date", &M::date),
        fnd::field("dw", &M::dw),
        fnd::field("glfy", &M::glfy),
        fnd::field("jlr", &M::jlr),
        fnd::field("lrze", &M::lrze),
        fnd::field("tzsy", &M::tzsy),
        fnd::field("yycb", &M::yycb),
        fnd::field("yyfy", &M::yyfy),
        fnd::field("yylr", &M::yylr),
        fnd::field("yysr", &M::yysr),
        fnd::field("yywszje", &M::yywszje));
    return table;
}

} // namespace stock
