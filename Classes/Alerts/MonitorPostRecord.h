#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace alerts {

// One post about a stock from a medium of the event monitor (every medium but news).
// Every field is optional text, read under its own name.
class MonitorPostRecord : public core::models::BaseRecord {
public:
    QString author;
    QString code;
    QString title;
    QString summary;
    QString mediaName;
    QString url;
    QString releaseDate; // "yyyy-MM-dd HH:mm:ss", Beijing time
    QString sourceType;
    QString source;
    QString date;
    QString context;

    static const foundation::FieldTable<MonitorPostRecord> &fields();
};

} // namespace alerts
