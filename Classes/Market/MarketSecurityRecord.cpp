#include "Classes/Market/MarketSecurityRecord.h"

namespace market {

const fnd::FieldTable<MarketSecurityRecord> &MarketSecurityRecord::fields()
{
    using M = MarketSecurityRecord;
    static const auto table = fnd::fields<M>(fnd::field("obj", &M::obj), fnd::field("name", &M::name));
    return table;
}

} // namespace market
