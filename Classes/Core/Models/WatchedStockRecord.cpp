#include "Classes/Core/Models/WatchedStockRecord.h"

const fnd::FieldTable<QVNUserPortifolioModel> &QVNUserPortifolioModel::fields()
{
    using M = QVNUserPortifolioModel;
    static const auto table =
        fnd::fields<M>(fnd::field("eCode", &M::eCode), fnd::field("iCode", &M::iCode),
                       fnd::field("name", &M::name));
    return table;
}
