#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Research/JudgmentReportRecord.h"

#include <QList>
#include <QString>

namespace research {

// One analyst's recommendations of one stock ("hotStocks//CODE/reports/V2").
class AnalystJudgmentRecord : public core::models::BaseRecord {
public:
    qint64 _id = 0;  // required
    QString analystId;
    QString sCode;
    QString name;
    QString winRate;  // percent, as text
    QString photo2;
    QList<JudgmentReportRecord> reports;  // newest first
    // Screen state of the judgment page, never mapped: whether its report rows show.
    bool sectionIsOpen = false;

    static const foundation::FieldTable<AnalystJudgmentRecord> &fields();
};

} // namespace research
