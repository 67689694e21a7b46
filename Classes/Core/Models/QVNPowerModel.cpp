/*
 * Maps three influence keys. "rid" is the only entry marked required; effect and first are
 * optional.
 */
#include "Classes/Core/Models/QVNPowerModel.h"

const fnd::FieldTable<QVNPowerModel> &QVNPowerModel::fields()
{
    using M = QVNPowerModel;
    static const auto table = fnd::fields<M>(fnd::field("rid", &M::rid).required(), fnd::field("effect", &M::effect),
                                             fnd::field("first", &M::first));
    return table;
}
