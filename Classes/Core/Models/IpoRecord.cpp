/*
 * Maps the six IPO calendar keys under their members' own names. None is required, so a record
 * missing the purchase date or price still maps.
 */
#include "Classes/Core/Models/IpoRecord.h"

namespace core::models {

const foundation::FieldTable<IpoRecord> &IpoRecord::fields()
{
    using M = IpoRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("eCode", &M::eCode), foundation::field("iCode", &M::iCode),
        foundation::field("ipoCode", &M::ipoCode), foundation::field("ipoPrice", &M::ipoPrice),
        foundation::field("ipoPurchaseDate", &M::ipoPurchaseDate), foundation::field("name", &M::name));
    return table;
}

} // namespace core::models
