#include "Classes/Core/RealTime/StockNewsRecord.h"

const fnd::FieldTable<QVNGatewayStockNewsModel> &QVNGatewayStockNewsModel::fields()
{
    using M = QVNGatewayStockNewsModel;
    static const auto table = fnd::fields<M>(fnd::field("title", &M::title),
                                             fnd::field("date", &M::date),
                                             fnd::field("source", &M::source),
                                             fnd::field("context", &M::context));
    return table;
}
