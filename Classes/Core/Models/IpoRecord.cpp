#include "Classes/Core/Models/IpoRecord.h"

namespace core {

const fnd::FieldTable<IpoRecord> &IpoRecord::fields()
{
    using M = IpoRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("eCode", &M::eCode), fnd::field("iCode", &M::iCode),
        fnd::field("ipoCode", &M::ipoCode), fnd::field("ipoPrice", &M::ipoPrice),
        fnd::field("ipoPurchaseDate", &M::ipoPurchaseDate), fnd::field("name", &M::name));
    return table;
}

} // namespace core
