#include "Classes/StockDetail/F10CashFlowRecord.h"

namespace stock {

const fnd::FieldTable<F10CashFlowRecord> &F10CashFlowRecord::fields()
{
    using M = F10CashFlowRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("date", &M::date),
        fnd::field("jyxjje", &M::jyxjje),
        fnd::field("tzxjje", &M::tzxjje),
        fnd::field("czxjje", &M::czxjje),
        fnd::field("xjjzje", &M::xjjzje),
        fnd::field("dw", &M::dw));
    return table;
}

} // namespace stock
