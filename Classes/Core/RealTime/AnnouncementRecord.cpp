#include "Classes/Core/RealTime/AnnouncementRecord.h"

namespace core {

const fnd::FieldTable<AnnouncementRecord> &AnnouncementRecord::fields()
{
    using M = AnnouncementRecord;
    static const auto table = fnd::fields<M>(fnd::field("title", &M::title),
                                             fnd::field("date", &M::date),
                                             fnd::field("source", &M::source),
                                             fnd::field("context", &M::context));
    return table;
}

} // namespace core
