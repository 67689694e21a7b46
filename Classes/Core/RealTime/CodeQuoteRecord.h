#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"

#include <QString>

// One element of "RepDataQuoteDynaSingle": an index code and its quote record.
class QVNGatewayStockDataModel : public QVNBaseModel {
public:
    QString Obj;                // market-prefixed code, such as "SH000001"
    QVNGatewayStockModel Data;  // empty when the reply has none

    static const fnd::FieldTable<QVNGatewayStockDataModel> &fields();
};
