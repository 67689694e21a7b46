#include "Classes/Core/Models/ThemeLeaderRecord.h"

const fnd::FieldTable<QVNThemeStockInfo> &QVNThemeStockInfo::fields()
{
    using M = QVNThemeStockInfo;
    static const auto table =
        fnd::fields<M>(fnd::field("iCode", &M::iCode), fnd::field("eCode", &M::eCode),
                       fnd::field("name", &M::name));
    return table;
}
