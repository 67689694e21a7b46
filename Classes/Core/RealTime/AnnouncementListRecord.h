#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/RealTime/AnnouncementRecord.h"

#include <QList>
#include <QString>

#include <optional>

namespace core::realtime {

// One list block of announcements: the items of one code, in the gateway's order.
class AnnouncementListRecord : public core::models::BaseRecord {
public:
    QString Obj;                       // the code, market prefix included
    std::optional<double> TotalCount;  // how many items the gateway holds for it
    QList<AnnouncementRecord> Data;

    static const foundation::FieldTable<AnnouncementListRecord> &fields();
};

} // namespace core::realtime
