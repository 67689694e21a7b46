/*
 * Lists an announcement's four keys, title, date, source and context, each with its member; the
 * static table is built once on the first call and then reused.
 */
#include "Classes/Core/RealTime/AnnouncementRecord.h"

namespace core {

const foundation::FieldTable<AnnouncementRecord> &AnnouncementRecord::fields()
{
    using M = AnnouncementRecord;
    static const auto table = foundation::fields<M>(foundation::field("title", &M::title),
                                             foundation::field("date", &M::date),
                                             foundation::field("source", &M::source),
                                             foundation::field("context", &M::context));
    return table;
}

} // namespace core
