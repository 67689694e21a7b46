/*
 * Maps a theme's leading stock from "iCode", "eCode" and "name", each under its member's own name.
 */
#include "Classes/Core/Models/ThemeLeaderRecord.h"

namespace core::models {

const foundation::FieldTable<ThemeLeaderRecord> &ThemeLeaderRecord::fields()
{
    using M = ThemeLeaderRecord;
    static const auto table =
        foundation::fields<M>(foundation::field("iCode", &M::iCode), foundation::field("eCode", &M::eCode),
                       foundation::field("name", &M::name));
    return table;
}

} // namespace core::models
