#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

// One report behind a recommendation of the judgment list.
class StockJudgmentReportsModel : public QVNBaseModel {
public:
    qint64 qmxReportId = 0;  // required
    QString fTargetPriceL;
    QString fTargetPriceH;
    QString reportDate;

    static const fnd::FieldTable<StockJudgmentReportsModel> &fields();
};
