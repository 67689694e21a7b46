/*
 * Maps the nested "theme" and "stock" objects through their own record tables. The selected mark
 * is never read.
 */
#include "Classes/Core/Models/FollowedThemeRecord.h"

namespace core::models {

const foundation::FieldTable<FollowedThemeRecord> &FollowedThemeRecord::fields()
{
    using M = FollowedThemeRecord;
    static const auto table =
        foundation::fields<M>(foundation::field("theme", &M::theme), foundation::field("stock", &M::stock));
    return table;
}

} // namespace core::models
