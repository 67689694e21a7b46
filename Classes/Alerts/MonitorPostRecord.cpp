#include "Classes/Alerts/MonitorPostRecord.h"

namespace alerts {

const fnd::FieldTable<MonitorPostRecord> &MonitorPostRecord::fields()
{
    using M = MonitorPostRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("author", &M::author), fnd::field("code", &M::code), fnd::field("title", &M::title),
        fnd::field("summary", &M::summary), fnd::field("mediaName", &M::mediaName), fnd::field("url", &M::url),
        fnd::field("releaseDate", &M::releaseDate), fnd::field("sourceType", &M::sourceType),
        fnd::field("source", &M::source), fnd::field("date", &M::date), fnd::field("context", &M::context));
    return table;
}

} // namespace alerts
