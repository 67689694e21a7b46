#include "Classes/Core/RealTime/AnnouncementListRecord.h"

namespace core {

const fnd::FieldTable<AnnouncementListRecord> &AnnouncementListRecord::fields()
{
    using M = AnnouncementListRecord;
    static const auto table = fnd::fields<M>(fnd::field("Obj", &M::Obj), fnd::field("TotalCount", &M::TotalCount),
                                             fnd::field("Data", &M::Data));
    return table;
}

} // namespace core
