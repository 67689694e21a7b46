#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

#include <optional>

namespace core::models {

// One pushed alert message, as the push carries it ("pushData") and as the
// local inbox keeps it.
class AlertMessageRecord : public BaseRecord {
public:
    // The categories that arrive in `messageType`.
    static constexpr qint64 kTypePrice = 11;
    static constexpr qint64 kTypeStrategy = 21;
    static constexpr qint64 kTypeAnnouncement = 31;
    static constexpr qint64 kTypeMessage = 41;

    QString name;                     // stock name, or the announcement's text for announcements
    QString sCode;                    // code with its market prefix
    QString price;                    // the value the alert rule met
    QString pdfUrl;                   // announcement document
    std::optional<double> time;       // event time, seconds since 1970
    std::optional<double> insertTime; // when stored on the device, seconds since 1970
    std::optional<qint64> messageType;
    std::optional<qint64> policyType; // alert rule 1 to 7
    // 1 read, 0 unread; set before storing, never mapped, not read back from the inbox.
    std::optional<qint64> hasRead;

    static const foundation::FieldTable<AlertMessageRecord> &fields();
};

} // namespace core::models
