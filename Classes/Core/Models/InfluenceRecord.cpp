/*
 * Lists the seven influence keys under their members' own names. None is required, so a reply
 * without "rid" still maps with an empty rid. power, effect and effectSum are read as numbers;
 * date and power_percent stay text.
 */
#include "Classes/Core/Models/InfluenceRecord.h"

namespace core::models {

const foundation::FieldTable<InfluenceRecord> &InfluenceRecord::fields()
{
    using M = InfluenceRecord;
    static const auto table = foundation::fields<M>(foundation::field("power", &M::power), foundation::field("effect", &M::effect),
                                             foundation::field("effectSum", &M::effectSum), foundation::field("date", &M::date),
                                             foundation::field("power_percent", &M::power_percent),
                                             foundation::field("rid", &M::rid), foundation::field("first", &M::first));
    return table;
}

} // namespace core::models
