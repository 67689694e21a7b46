#include "Classes/StockDetail/F10ManagerRecord.h"

namespace stock {

const fnd::FieldTable<F10ManagerRecord> &F10ManagerRecord::fields()
{
    using M = F10ManagerRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("xm", &M::xm),
        fnd::field("zw", &M::zw),
        fnd::field("qmcgs", &M::qmcgs),
        fnd::field("ndbcze", &M::ndbcze),
        fnd::field("xc", &M::xc));
    return table;
}

} // namespace stock
