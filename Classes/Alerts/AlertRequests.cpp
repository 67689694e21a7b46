#include "Classes/Alerts/AlertRequests.h"

#include "Classes/Core/Network/HttpClient.h"

rx::Signal<QJsonObject> QVNAlertMessageViewModel::userAlertMessageSetting(bool disabled) const
{
    return QVNNetWorkRequest::shareRequest().putWithMethod(
        QString::fromLatin1(kUsersPath), {{QString::fromLatin1(kAlarmDisabledKey), disabled ? 1 : 0}});
}
