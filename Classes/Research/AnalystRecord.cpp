/*
 * Builds AnalystRecord's field table once: the shared AnalystFields entries through fieldsWith,
 * followed by the five keys this record adds.
 */
#include "Classes/Research/AnalystRecord.h"

namespace research {

const foundation::FieldTable<AnalystRecord> &AnalystRecord::fields()
{
    using M = AnalystRecord;
    static const auto table = fieldsWith<M>(foundation::field("photo2", &M::photo2),
                                            foundation::field("latestReport", &M::latestReport),
                                            foundation::field("word", &M::word), foundation::field("rtype", &M::rtype),
                                            foundation::field("rid", &M::rid));
    return table;
}

} // namespace research
