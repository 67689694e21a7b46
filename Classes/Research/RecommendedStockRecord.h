#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace research {

// One stock that an analyst recommended ("analysts/ID/stocks").
class RecommendedStockRecord : public core::models::BaseRecord {
public:
    QString _id;
    QString maxRate;  // highest gain since the recommendation, percent, as text
    qint64 qmxReportId = 0;
    QString reportDate;
    QString sCode;
    QString sName;

    static const foundation::FieldTable<RecommendedStockRecord> &fields();
};

} // namespace research
