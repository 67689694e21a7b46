#include "Classes/Core/Models/WatchedStockRecord.h"

namespace core {

const fnd::FieldTable<WatchedStockRecord> &WatchedStockRecord::fields()
{
    using M = WatchedStockRecord;
    static const auto table =
        fnd::fields<M>(fnd::field("eCode", &M::eCode), fnd::field("iCode", &M::iCode),
                       fnd::field("name", &M::name));
    return table;
}

} // namespace core
