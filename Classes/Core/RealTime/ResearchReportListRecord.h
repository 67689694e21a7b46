#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/RealTime/ResearchReportRecord.h"

#include <QList>
#include <QString>

#include <optional>

namespace core::realtime {

// One list block of research reports: the items of one code, in the gateway's order.
class ResearchReportListRecord : public core::models::BaseRecord {
public:
    QString Obj;                       // the code, market prefix included
    std::optional<double> TotalCount;  // how many items the gateway holds for it
    QList<ResearchReportRecord> Data;

    static const foundation::FieldTable<ResearchReportListRecord> &fields();
};

} // namespace core::realtime
