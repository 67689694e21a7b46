/*
 * Maps the five profile keys under their members' own names. alarmDisabled is optional, so a
 * profile that omits the switch can be told apart from one that sends false.
 */
#include "Classes/Core/Models/UserProfileRecord.h"

namespace core::models {

const foundation::FieldTable<UserProfileRecord> &UserProfileRecord::fields()
{
    using M = UserProfileRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("_id", &M::_id), foundation::field("mobile", &M::mobile),
        foundation::field("createdAt", &M::createdAt), foundation::field("updatedAt", &M::updatedAt),
        foundation::field("alarmDisabled", &M::alarmDisabled));
    return table;
}

} // namespace core::models
