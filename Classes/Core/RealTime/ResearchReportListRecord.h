#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/RealTime/ResearchReportRecord.h"

#include <QList>
#include <QString>

#include <optional>

// One list block of research reports: the items of one code, in the gateway's order.
class QVNYanBaoDataModel : public QVNBaseModel {
public:
    QString Obj;                       // the code, market prefix included
    std::optional<double> TotalCount;  // how many items the gateway holds for it
    QList<QVNYanBaoModel> Data;

    static const fnd::FieldTable<QVNYanBaoDataModel> &fields();
};
