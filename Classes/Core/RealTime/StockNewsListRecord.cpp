#include "Classes/Core/RealTime/StockNewsListRecord.h"

const fnd::FieldTable<QVNGatewayStockNewsDataModel> &QVNGatewayStockNewsDataModel::fields()
{
    using M = QVNGatewayStockNewsDataModel;
    static const auto table = fnd::fields<M>(fnd::field("Obj", &M::Obj), fnd::field("TotalCount", &M::TotalCount),
                                             fnd::field("Data", &M::Data));
    return table;
}
