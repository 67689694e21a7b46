/*
 * Binds the lowercase keys "date" and "data" of one period to its fields in a static table built
 * once on the first call.
 */
#include "Classes/StockDetail/F10BusinessMixRecord.h"

namespace stockdetail {

const foundation::FieldTable<F10BusinessMixRecord> &F10BusinessMixRecord::fields()
{
    using M = F10BusinessMixRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("date", &M::date),
        foundation::field("data", &M::data));
    return table;
}

} // namespace stockdetail
