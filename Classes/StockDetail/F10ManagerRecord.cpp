/*
 * Maps the five manager keys (name, position, period-end holding, annual remuneration and pay)
 * onto same-named text fields, building the table once on the first call.
 */
#include "Classes/StockDetail/F10ManagerRecord.h"

namespace stockdetail {

const foundation::FieldTable<F10ManagerRecord> &F10ManagerRecord::fields()
{
    using M = F10ManagerRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("xm", &M::xm),
        foundation::field("zw", &M::zw),
        foundation::field("qmcgs", &M::qmcgs),
        foundation::field("ndbcze", &M::ndbcze),
        foundation::field("xc", &M::xc));
    return table;
}

} // namespace stockdetail
