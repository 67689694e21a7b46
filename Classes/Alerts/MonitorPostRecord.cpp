/*
 * Builds the table of eleven field entries, each mapping a key to the member of the same name. The
 * static local is built on the first call and shared by every later call.
 */
#include "Classes/Alerts/MonitorPostRecord.h"

namespace alerts {

const foundation::FieldTable<MonitorPostRecord> &MonitorPostRecord::fields()
{
    using M = MonitorPostRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("author", &M::author), foundation::field("code", &M::code), foundation::field("title", &M::title),
        foundation::field("summary", &M::summary), foundation::field("mediaName", &M::mediaName), foundation::field("url", &M::url),
        foundation::field("releaseDate", &M::releaseDate), foundation::field("sourceType", &M::sourceType),
        foundation::field("source", &M::source), foundation::field("date", &M::date), foundation::field("context", &M::context));
    return table;
}

} // namespace alerts
