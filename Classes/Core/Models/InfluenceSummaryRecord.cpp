/*
 * Maps a headline's influence summary. The JSON key "id" fills `_id`, and the other three keys
 * keep their members' names.
 */
#include "Classes/Core/Models/InfluenceSummaryRecord.h"

namespace core::models {

const foundation::FieldTable<InfluenceSummaryRecord> &InfluenceSummaryRecord::fields()
{
    using M = InfluenceSummaryRecord;
    static const auto table = foundation::fields<M>(foundation::field("date", &M::date), foundation::field("id", &M::_id),
                                             foundation::field("power", &M::power), foundation::field("upPower", &M::upPower));
    return table;
}

} // namespace core::models
