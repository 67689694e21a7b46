#include "Classes/StockDetail/F10KeyFinancialsListRecord.h"

namespace stock {

const fnd::FieldTable<F10KeyFinancialsListRecord> &F10KeyFinancialsListRecord::fields()
{
    using M = F10KeyFinancialsListRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("Obj", &M::Obj),
        fnd::field("Data", &M::Data));
    return table;
}

} // namespace stock
