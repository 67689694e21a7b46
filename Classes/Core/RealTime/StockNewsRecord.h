#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

// One news item of a stock ("RepDataXinWenXinXiOutput" -> Data).
class QVNGatewayStockNewsModel : public QVNBaseModel {
public:
    QString title;   // headline
    QString date;    // "yyyyMMddHHmmss"
    QString source;  // publisher
    QString context; // address of the full text

    static const fnd::FieldTable<QVNGatewayStockNewsModel> &fields();
};
