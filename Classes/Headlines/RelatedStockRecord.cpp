#include "Classes/Headlines/RelatedStockRecord.h"

namespace headlines {

const fnd::FieldTable<RelatedStockRecord> &RelatedStockRecord::fields()
{
    using M = RelatedStockRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("_id", &M::_id), fnd::field("code", &M::code), fnd::field("name", &M::name),
        fnd::field("eCode", &M::eCode), fnd::field("iCode", &M::iCode), fnd::field("price", &M::price),
        fnd::field("changeRate", &M::changeRate), fnd::field("pinyin", &M::pinyin),
        fnd::field("pinyinF", &M::pinyinF), fnd::field("listedDate", &M::listedDate),
        fnd::field("listedSector", &M::listedSector), fnd::field("market", &M::market),
        fnd::field("category", &M::category), fnd::field("value", &M::value),
        fnd::field("preRiseS", &M::preRiseS), fnd::field("preFallS", &M::preFallS),
        fnd::field("topics", &M::topics), fnd::field("industries", &M::industries),
        fnd::field("industriesZjh", &M::industriesZjh), fnd::field("company", &M::company),
        fnd::field("companyEn", &M::companyEn), fnd::field("keywordPositive", &M::keywordPositive),
        fnd::field("keywordNegative", &M::keywordNegative), fnd::field("keywordLeader", &M::keywordLeader),
        fnd::field("keywordCompany", &M::keywordCompany), fnd::field("keywordBrand", &M::keywordBrand),
        fnd::field("keywordCompeting", &M::keywordCompeting), fnd::field("keywordForce", &M::keywordForce),
        fnd::field("keywordSimilar", &M::keywordSimilar), fnd::field("keywordAntonym", &M::keywordAntonym),
        fnd::field("status", &M::status));
    return table;
}

} // namespace headlines
