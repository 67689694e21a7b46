#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace core::models {

// One record of the IPO calendar.
class IpoRecord : public BaseRecord {
public:
    QString eCode;   // market-prefixed code of the new share
    QString iCode;   // the maker's internal code
    QString ipoCode; // subscription code
    QString ipoPrice;
    // Arrives as "yyyy-MM-ddTHH:mm:ss.sssZ"; the calendar rewrites it to "yyyy/MM/dd".
    QString ipoPurchaseDate;
    QString name;

    static const foundation::FieldTable<IpoRecord> &fields();
};

} // namespace core::models
