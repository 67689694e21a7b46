#include "Classes/Core/Models/InfluenceRecord.h"

namespace core {

const fnd::FieldTable<InfluenceRecord> &InfluenceRecord::fields()
{
    using M = InfluenceRecord;
    static const auto table = fnd::fields<M>(fnd::field("power", &M::power), fnd::field("effect", &M::effect),
                                             fnd::field("effectSum", &M::effectSum), fnd::field("date", &M::date),
                                             fnd::field("power_percent", &M::power_percent),
                                             fnd::field("rid", &M::rid), fnd::field("first", &M::first));
    return table;
}

} // namespace core
