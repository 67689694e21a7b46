#include "Classes/StockDetail/F10BusinessMixRecord.h"

namespace stock {

const fnd::FieldTable<F10BusinessMixRecord> &F10BusinessMixRecord::fields()
{
    using M = F10BusinessMixRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("date", &M::date),
        fnd::field("data", &M::data));
    return table;
}

} // namespace stock
