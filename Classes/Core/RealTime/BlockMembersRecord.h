#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QStringList>

namespace core::realtime {

// One element of "RepDataBlockObjOutput": the member codes of a block.
class BlockMembersRecord : public core::models::BaseRecord {
public:
    QStringList obj;

    static const foundation::FieldTable<BlockMembersRecord> &fields();
};

} // namespace core::realtime
