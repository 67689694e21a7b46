#include "Classes/StockDetail/F10CashFlowListRecord.h"

namespace stock {

const fnd::FieldTable<F10CashFlowListRecord> &F10CashFlowListRecord::fields()
{
    using M = F10CashFlowListRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("Obj", &M::Obj),
        fnd::field("Data", &M::Data));
    return table;
}

} // namespace stock
