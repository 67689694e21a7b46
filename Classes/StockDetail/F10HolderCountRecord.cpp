/*
 * Field table for one shareholder count, pairing its six text members with keys spelled as the
 * members; "date" is the only lowercase key.
 */
#include "Classes/StockDetail/F10HolderCountRecord.h"

namespace stockdetail {

const foundation::FieldTable<F10HolderCountRecord> &F10HolderCountRecord::fields()
{
    using M = F10HolderCountRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("Gdzhs", &M::Gdzhs),
        foundation::field("date", &M::date),
        foundation::field("Hbzj", &M::Hbzj),
        foundation::field("Hbbh", &M::Hbbh),
        foundation::field("Rjcg", &M::Rjcg),
        foundation::field("Ltgdhs", &M::Ltgdhs));
    return table;
}

} // namespace stockdetail
