#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/RealTime/StockNewsRecord.h"

#include <QList>
#include <QString>

#include <optional>

// One list block of news: the items of one code, in the gateway's order.
class QVNGatewayStockNewsDataModel : public QVNBaseModel {
public:
    QString Obj;                       // the code, market prefix included
    std::optional<double> TotalCount;  // how many items the gateway holds for it
    QList<QVNGatewayStockNewsModel> Data;

    static const fnd::FieldTable<QVNGatewayStockNewsDataModel> &fields();
};
