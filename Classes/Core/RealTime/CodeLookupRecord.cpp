#include "Classes/Core/RealTime/CodeLookupRecord.h"

const fnd::FieldTable<QVNKbSpiritResponseModel> &QVNKbSpiritResponseModel::fields()
{
    using M = QVNKbSpiritResponseModel;
    static const auto table =
        fnd::fields<M>(fnd::field("GuanJianZi", &M::GuanJianZi), fnd::field("JieGuo", &M::JieGuo));
    return table;
}
