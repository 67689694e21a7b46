#include "Classes/Core/Models/InfluenceSummaryRecord.h"

const fnd::FieldTable<QVNInternetPowerModel> &QVNInternetPowerModel::fields()
{
    using M = QVNInternetPowerModel;
    static const auto table = fnd::fields<M>(fnd::field("date", &M::date), fnd::field("id", &M::_id),
                                             fnd::field("power", &M::power), fnd::field("upPower", &M::upPower));
    return table;
}
