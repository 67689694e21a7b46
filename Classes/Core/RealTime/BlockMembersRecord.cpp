#include "Classes/Core/RealTime/BlockMembersRecord.h"

const fnd::FieldTable<QVNBlockComponentModel> &QVNBlockComponentModel::fields()
{
    using M = QVNBlockComponentModel;
    static const auto table = fnd::fields<M>(fnd::field("obj", &M::obj));
    return table;
}
