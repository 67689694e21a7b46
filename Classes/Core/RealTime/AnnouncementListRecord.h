#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/RealTime/AnnouncementRecord.h"

#include <QList>
#include <QString>

#include <optional>

namespace core {

// One list block of announcements: the items of one code, in the gateway's order.
class AnnouncementListRecord : public BaseRecord {
public:
    QString Obj;                       // the code, market prefix included
    std::optional<double> TotalCount;  // how many items the gateway holds for it
    QList<AnnouncementRecord> Data;

    static const foundation::FieldTable<AnnouncementListRecord> &fields();
};

} // namespace core
