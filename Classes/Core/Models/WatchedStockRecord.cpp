/*
 * Maps a watch-list entry from "eCode", "iCode" and "name". The selected mark is left out and
 * starts false.
 */
#include "Classes/Core/Models/WatchedStockRecord.h"

namespace core::models {

const foundation::FieldTable<WatchedStockRecord> &WatchedStockRecord::fields()
{
    using M = WatchedStockRecord;
    static const auto table =
        foundation::fields<M>(foundation::field("eCode", &M::eCode), foundation::field("iCode", &M::iCode),
                       foundation::field("name", &M::name));
    return table;
}

} // namespace core::models
