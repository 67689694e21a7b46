#include "Classes/StockDetail/F10BalanceSheetListRecord.h"

namespace stock {

const fnd::FieldTable<F10BalanceSheetListRecord> &F10BalanceSheetListRecord::fields()
{
    using M = F10BalanceSheetListRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("Obj", &M::Obj),
        fnd::field("Data", &M::Data));
    return table;
}

} // namespace stock
