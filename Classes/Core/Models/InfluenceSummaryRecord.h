#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace core::models {

// A headline's influence summary. `_id` is read from the key "id".
class InfluenceSummaryRecord : public BaseRecord {
public:
    QString date;
    QString _id;
    QString power;
    QString upPower;

    static const foundation::FieldTable<InfluenceSummaryRecord> &fields();
};

} // namespace core::models
