#include "Classes/Core/Models/ThemeLeaderRecord.h"

namespace core {

const fnd::FieldTable<ThemeLeaderRecord> &ThemeLeaderRecord::fields()
{
    using M = ThemeLeaderRecord;
    static const auto table =
        fnd::fields<M>(fnd::field("iCode", &M::iCode), fnd::field("eCode", &M::eCode),
                       fnd::field("name", &M::name));
    return table;
}

} // namespace core
