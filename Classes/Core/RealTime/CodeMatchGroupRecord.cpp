#include "Classes/Core/RealTime/CodeMatchGroupRecord.h"

const fnd::FieldTable<QVNKbSpiritDataModel> &QVNKbSpiritDataModel::fields()
{
    using M = QVNKbSpiritDataModel;
    static const auto table =
        fnd::fields<M>(fnd::field("LeiXing", &M::LeiXing), fnd::field("ShuJu", &M::ShuJu));
    return table;
}
