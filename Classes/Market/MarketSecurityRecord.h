#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace market {

// One security of a market list as the maker's server names it.
class MarketSecurityRecord : public core::models::BaseRecord {
public:
    QString obj;  // market-data code
    QString name; // display name

    static const foundation::FieldTable<MarketSecurityRecord> &fields();
};

} // namespace market
