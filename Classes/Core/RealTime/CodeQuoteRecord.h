#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"

#include <QString>

namespace core::realtime {

// One element of "RepDataQuoteDynaSingle": an index code and its quote record.
class CodeQuoteRecord : public core::models::BaseRecord {
public:
    QString Obj;                // market-prefixed code, such as "SH000001"
    StockQuoteRecord Data;  // empty when the reply has none

    static const foundation::FieldTable<CodeQuoteRecord> &fields();
};

} // namespace core::realtime
