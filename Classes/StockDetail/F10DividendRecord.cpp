/*
 * Field table for one dividend plan, pairing its seven text members with keys that start with a
 * capital letter, as the members do.
 */
#include "Classes/StockDetail/F10DividendRecord.h"

namespace stockdetail {

const foundation::FieldTable<F10DividendRecord> &F10DividendRecord::fields()
{
    using M = F10DividendRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("Date", &M::Date),
        foundation::field("Gqdjr", &M::Gqdjr),
        foundation::field("Cqcxr", &M::Cqcxr),
        foundation::field("Mgsg", &M::Mgsg),
        foundation::field("Mgzz", &M::Mgzz),
        foundation::field("Mgfh", &M::Mgfh),
        foundation::field("Mgp", &M::Mgp));
    return table;
}

} // namespace stockdetail
