#include "Classes/StockDetail/F10BusinessMixListRecord.h"

namespace stock {

const fnd::FieldTable<F10BusinessMixListRecord> &F10BusinessMixListRecord::fields()
{
    using M = F10BusinessMixListRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("Obj", &M::Obj),
        fnd::field("Data", &M::Data));
    return table;
}

} // namespace stock
