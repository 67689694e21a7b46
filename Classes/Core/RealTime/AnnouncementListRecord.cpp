/*
 * Pairs each key of an announcement list block with the member it fills; the table is built on the
 * first call and shared by every later one.
 */
#include "Classes/Core/RealTime/AnnouncementListRecord.h"

namespace core::realtime {

const foundation::FieldTable<AnnouncementListRecord> &AnnouncementListRecord::fields()
{
    using M = AnnouncementListRecord;
    static const auto table = foundation::fields<M>(foundation::field("Obj", &M::Obj), foundation::field("TotalCount", &M::TotalCount),
                                             foundation::field("Data", &M::Data));
    return table;
}

} // namespace core::realtime
