#include "Classes/StockDetail/F10HolderCountRecord.h"

namespace stock {

const fnd::FieldTable<F10HolderCountRecord> &F10HolderCountRecord::fields()
{
    using M = F10HolderCountRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("Gdzhs", &M::Gdzhs),
        fnd::field("date", &M::date),
        fnd::field("Hbzj", &M::Hbzj),
        fnd::field("Hbbh", &M::Hbbh),
        fnd::field("Rjcg", &M::Rjcg),
        fnd::field("Ltgdhs", &M::Ltgdhs));
    return table;
}

} // namespace stock
