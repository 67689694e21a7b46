#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

// One research report; the keys are capitalised as the API sends them.
class QVNQmxReporModel : public QVNBaseModel {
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

    static const fnd::FieldTable<QVNQmxReporModel> &fields();
};
