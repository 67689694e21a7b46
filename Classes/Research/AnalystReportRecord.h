#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace research {

// One research report; the keys are capitalised as the API sends them.
class AnalystReportRecord : public core::models::BaseRecord {
public:
    QString AuthorName;
    QString Brief;
    QString Exchange;
    QString GradeC;
    QString ID;
    QString InstituteFullName;
    QString InstituteNameCN;
    QString IsAuthorStar;
    QString PriceRC;
    QString ReportDate;
    QString SName;
    QString StkCode;
    QString TargetPriceH;
    QString TargetPriceL;
    QString Title;
    QString tmstamp;

    static const foundation::FieldTable<AnalystReportRecord> &fields();
};

} // namespace research
