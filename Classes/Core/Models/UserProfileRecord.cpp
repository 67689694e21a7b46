#include "Classes/Core/Models/UserProfileRecord.h"

namespace core {

const fnd::FieldTable<UserProfileRecord> &UserProfileRecord::fields()
{
    using M = UserProfileRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("_id", &M::_id), fnd::field("mobile", &M::mobile),
        fnd::field("createdAt", &M::createdAt), fnd::field("updatedAt", &M::updatedAt),
        fnd::field("alarmDisabled", &M::alarmDisabled));
    return table;
}

} // namespace core
