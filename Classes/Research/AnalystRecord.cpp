#include "Classes/Research/AnalystRecord.h"

namespace research {

const foundation::FieldTable<AnalystRecord> &AnalystRecord::fields()
{
    using M = AnalystRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("_id", &M::_id), foundation::field("updatedAt", &M::updatedAt), foundation::field("createdAt", &M::createdAt),
        foundation::field("name", &M::name), foundation::field("photo", &M::photo), foundation::field("photo2", &M::photo2),
        foundation::field("sex", &M::sex), foundation::field("education", &M::education),
        foundation::field("certificateNum", &M::certificateNum), foundation::field("institute", &M::institute),
        foundation::field("instituteShort", &M::instituteShort), foundation::field("positionName", &M::positionName),
        foundation::field("cfBeginDate", &M::cfBeginDate), foundation::field("cfEndDate", &M::cfEndDate),
        foundation::field("cfStatus", &M::cfStatus), foundation::field("numOfchange", &M::numOfchange),
        foundation::field("stars", &M::stars), foundation::field("rpiId", &M::rpiId), foundation::field("winRate", &M::winRate),
        foundation::field("maxRateStock", &M::maxRateStock), foundation::field("minRateStock", &M::minRateStock),
        foundation::field("total", &M::total), foundation::field("win", &M::win), foundation::field("lose", &M::lose),
        foundation::field("rank", &M::rank), foundation::field("latestReport", &M::latestReport), foundation::field("word", &M::word),
        foundation::field("rtype", &M::rtype), foundation::field("rid", &M::rid));
    return table;
}

} // namespace research
