#include "Classes/Market/MarketSecurityRecord.h"

const fnd::FieldTable<QVNMarketModel> &QVNMarketModel::fields()
{
    using M = QVNMarketModel;
    static const auto table = fnd::fields<M>(fnd::field("obj", &M::obj), fnd::field("name", &M::name));
    return table;
}
