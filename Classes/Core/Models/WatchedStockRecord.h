#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace core::models {

// One stock of the watch list.
class WatchedStockRecord : public BaseRecord {
public:
    QString eCode; // market-prefixed code, the key of the entry
    QString iCode; // the maker's internal code; empty for entries kept on the device
    QString name;
    bool selected = false; // check mark of the edit page, never mapped

    static const foundation::FieldTable<WatchedStockRecord> &fields();
};

} // namespace core::models
