#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

// One stock that an analyst recommended ("analysts/ID/stocks").
class QVNAnalystDetailModel : public QVNBaseModel {
public:
    QString _id;
    QString maxRate;  // highest gain since the recommendation, percent, as text
    qint64 qmxReportId = 0;
    QString reportDate;
    QString sCode;
    QString sName;

    static const fnd::FieldTable<QVNAnalystDetailModel> &fields();
};
