#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace core {

// One announcement of a stock ("RepDataGongGaoXinXiOutput" -> Data).
class AnnouncementRecord : public BaseRecord {
public:
    QString title;   // headline
    QString date;    // "yyyyMMddHHmmss"
    QString source;  // publisher
    QString context; // address of the document

    static const foundation::FieldTable<AnnouncementRecord> &fields();
};

} // namespace core
