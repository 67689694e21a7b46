#include "Classes/StockDetail/F10DividendListRecord.h"

namespace stock {

const fnd::FieldTable<F10DividendListRecord> &F10DividendListRecord::fields()
{
    using M = F10DividendListRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("Obj", &M::Obj),
        fnd::field("Data", &M::Data));
    return table;
}

} // namespace stock
