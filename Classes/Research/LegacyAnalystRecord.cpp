#include "Classes/Research/LegacyAnalystRecord.h"

namespace research {

const fnd::FieldTable<LegacyAnalystRecord> &LegacyAnalystRecord::fields()
{
    using M = LegacyAnalystRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("_id", &M::_id),
        fnd::field("updatedAt", &M::updatedAt),
        fnd::field("createdAt", &M::createdAt),
        fnd::field("name", &M::name),
        fnd::field("photo", &M::photo),
        fnd::field("sex", &M::sex),
        fnd::field("education", &M::education),
        fnd::field("certificateNum", &M::certificateNum),
        fnd::field("institute", &M::institute),
        fnd::field("instituteShort", &M::instituteShort),
        fnd::field("positionName", &M::positionName),
        fnd::field("cfBeginDate", &M::cfBeginDate),
        fnd::field("cfEndDate", &M::cfEndDate),
        fnd::field("cfStatus", &M::cfStatus),
        fnd::field("rpiId", &M::rpiId),
        fnd::field("numOfchange", &M::numOfchange),
        fnd::field("winRate", &M::winRate),
        fnd::field("total", &M::total),
        fnd::field("win", &M::win),
        fnd::field("lose", &M::lose),
        fnd::field("rank", &M::rank),
        fnd::field("stars", &M::stars),
        fnd::field("maxRateStock", &M::maxRateStock),
        fnd::field("minRateStock", &M::minRateStock));
    return table;
}

} // namespace research
