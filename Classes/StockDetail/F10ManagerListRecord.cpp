#include "Classes/StockDetail/F10ManagerListRecord.h"

namespace stock {

const fnd::FieldTable<F10ManagerListRecord> &F10ManagerListRecord::fields()
{
    using M = F10ManagerListRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("Obj", &M::Obj),
        fnd::field("data", &M::data));
    return table;
}

} // namespace stock
