/*
 * Sends the alert on/off setting through the shared HTTP client, with the flag turned into a 1 or
 * 0 form field.
 */
#include "Classes/Alerts/AlertRequests.h"

#include "Classes/Core/Network/HttpClient.h"

namespace alerts {

reactive::Signal<QJsonObject> AlertRequests::userAlertMessageSetting(bool disabled) const
{
    return core::network::HttpClient::shareRequest().putWithMethod(
        QString::fromLatin1(kUsersPath), {{QString::fromLatin1(kAlarmDisabledKey), disabled ? 1 : 0}});
}

} // namespace alerts
