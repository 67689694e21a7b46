#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/RealTime/AnnouncementRecord.h"

#include <QList>
#include <QString>

#include <optional>

// One list block of announcements: the items of one code, in the gateway's order.
class QVNGongGaoDataModel : public QVNBaseModel {
public:
    QString Obj;                       // the code, market prefix included
    std::optional<double> TotalCount;  // how many items the gateway holds for it
    QList<QVNGongGaoModel> Data;

    static const fnd::FieldTable<QVNGongGaoDataModel> &fields();
};
