#include "Classes/StockDetail/F10DividendRecord.h"

namespace stock {

const fnd::FieldTable<F10DividendRecord> &F10DividendRecord::fields()
{
    using M = F10DividendRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("Date", &M::Date),
        fnd::field("Gqdjr", &M::Gqdjr),
        fnd::field("Cqcxr", &M::Cqcxr),
        fnd::field("Mgsg", &M::Mgsg),
        fnd::field("Mgzz", &M::Mgzz),
        fnd::field("Mgfh", &M::Mgfh),
        fnd::field("Mgp", &M::Mgp));
    return table;
}

} // namespace stock
