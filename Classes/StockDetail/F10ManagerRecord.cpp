#include "Classes/StockDetail/F10ManagerRecord.h"

const fnd::FieldTable<QVNRepDataF10gsggFirstModel> &QVNRepDataF10gsggFirstModel::fields()
{
    using M = QVNRepDataF10gsggFirstModel;
    static const auto table = fnd::fields<M>(
        fnd::field("xm", &M::xm),
        fnd::field("zw", &M::zw),
        fnd::field("qmcgs", &M::qmcgs),
        fnd::field("ndbcze", &M::ndbcze),
        fnd::field("xc", &M::xc));
    return table;
}
