#include "Classes/Core/Models/FollowedThemeRecord.h"

const fnd::FieldTable<QVNPortifolioThemeModel> &QVNPortifolioThemeModel::fields()
{
    using M = QVNPortifolioThemeModel;
    static const auto table =
        fnd::fields<M>(fnd::field("theme", &M::theme), fnd::field("stock", &M::stock));
    return table;
}
