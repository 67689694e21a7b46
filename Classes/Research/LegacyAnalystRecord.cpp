/*
 * Reuses the shared analyst field table as is, adding no keys of its own.
 */
#include "Classes/Research/LegacyAnalystRecord.h"

namespace research {

const foundation::FieldTable<LegacyAnalystRecord> &LegacyAnalystRecord::fields()
{
    static const auto table = fieldsWith<LegacyAnalystRecord>();
    return table;
}

} // namespace research
