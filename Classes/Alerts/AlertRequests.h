#pragma once

#include "Platform/Reactive/Signal.h"

#include <QJsonObject>

namespace alerts {

// The message screens' one request: whether the server pushes alerts at all. No state.
class AlertRequests {
public:
    static constexpr char kUsersPath[] = "users";
    static constexpr char kAlarmDisabledKey[] = "alarmDisabled";

    // PUT "users" on the main API with the form field "alarmDisabled" = 1 or 0; one value
    // (the decoded reply) or an error.
    [[nodiscard]] reactive::Signal<QJsonObject> userAlertMessageSetting(bool disabled) const;
};

} // namespace alerts
