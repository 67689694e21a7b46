#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace research {

// One report behind a recommendation of the judgment list.
class JudgmentReportRecord : public core::models::BaseRecord {
public:
    qint64 qmxReportId = 0;  // required
    QString fTargetPriceL;
    QString fTargetPriceH;
    QString reportDate;

    static const foundation::FieldTable<JudgmentReportRecord> &fields();
};

} // namespace research
