#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace core {

// One news item of a stock ("RepDataXinWenXinXiOutput" -> Data).
class StockNewsRecord : public BaseRecord {
public:
    QString title;   // headline
    QString date;    // "yyyyMMddHHmmss"
    QString source;  // publisher
    QString context; // address of the full text

    static const foundation::FieldTable<StockNewsRecord> &fields();
};

} // namespace core
