#include "Classes/Core/Models/InfluenceSummaryRecord.h"

namespace core {

const fnd::FieldTable<InfluenceSummaryRecord> &InfluenceSummaryRecord::fields()
{
    using M = InfluenceSummaryRecord;
    static const auto table = fnd::fields<M>(fnd::field("date", &M::date), fnd::field("id", &M::_id),
                                             fnd::field("power", &M::power), fnd::field("upPower", &M::upPower));
    return table;
}

} // namespace core
