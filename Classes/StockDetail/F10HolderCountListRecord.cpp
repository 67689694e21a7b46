#include "Classes/StockDetail/F10HolderCountListRecord.h"

namespace stock {

const fnd::FieldTable<F10HolderCountListRecord> &F10HolderCountListRecord::fields()
{
    using M = F10HolderCountListRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("Obj", &M::Obj),
        fnd::field("Data", &M::Data));
    return table;
}

} // namespace stock
