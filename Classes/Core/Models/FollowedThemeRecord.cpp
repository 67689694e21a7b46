#include "Classes/Core/Models/FollowedThemeRecord.h"

namespace core {

const fnd::FieldTable<FollowedThemeRecord> &FollowedThemeRecord::fields()
{
    using M = FollowedThemeRecord;
    static const auto table =
        fnd::fields<M>(fnd::field("theme", &M::theme), fnd::field("stock", &M::stock));
    return table;
}

} // namespace core
