#include "Classes/Core/RealTime/CodeQuoteRecord.h"

const fnd::FieldTable<QVNGatewayStockDataModel> &QVNGatewayStockDataModel::fields()
{
    using M = QVNGatewayStockDataModel;
    static const auto table = fnd::fields<M>(fnd::field("Obj", &M::Obj), fnd::field("Data", &M::Data));
    return table;
}
