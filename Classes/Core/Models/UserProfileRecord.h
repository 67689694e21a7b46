#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

#include <optional>

namespace core::models {

// The logged-in user's profile.
class UserProfileRecord : public BaseRecord {
public:
    QString _id;
    QString mobile; // the account's phone number
    QString createdAt;
    QString updatedAt;
    std::optional<bool> alarmDisabled; // push alerts switched off for the account

    static const foundation::FieldTable<UserProfileRecord> &fields();
};

} // namespace core::models
