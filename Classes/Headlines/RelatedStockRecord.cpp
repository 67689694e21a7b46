/*
 * Maps a related stock's JSON keys to its fields through one table, built once and shared by all
 * callers.
 */
#include "Classes/Headlines/RelatedStockRecord.h"

namespace headlines {

const foundation::FieldTable<RelatedStockRecord> &RelatedStockRecord::fields()
{
    using M = RelatedStockRecord;
    // Each entry ties a JSON key to the member of the same name. selected has no entry, so the
    // table leaves it out. The table is a function-local static, built on the first call, and C++
    // makes that first construction thread-safe.
    static const auto table = foundation::fields<M>(
        foundation::field("_id", &M::_id), foundation::field("code", &M::code), foundation::field("name", &M::name),
        foundation::field("eCode", &M::eCode), foundation::field("iCode", &M::iCode), foundation::field("price", &M::price),
        foundation::field("changeRate", &M::changeRate), foundation::field("pinyin", &M::pinyin),
        foundation::field("pinyinF", &M::pinyinF), foundation::field("listedDate", &M::listedDate),
        foundation::field("listedSector", &M::listedSector), foundation::field("market", &M::market),
        foundation::field("category", &M::category), foundation::field("value", &M::value),
        foundation::field("preRiseS", &M::preRiseS), foundation::field("preFallS", &M::preFallS),
        foundation::field("topics", &M::topics), foundation::field("industries", &M::industries),
        foundation::field("industriesZjh", &M::industriesZjh), foundation::field("company", &M::company),
        foundation::field("companyEn", &M::companyEn), foundation::field("keywordPositive", &M::keywordPositive),
        foundation::field("keywordNegative", &M::keywordNegative), foundation::field("keywordLeader", &M::keywordLeader),
        foundation::field("keywordCompany", &M::keywordCompany), foundation::field("keywordBrand", &M::keywordBrand),
        foundation::field("keywordCompeting", &M::keywordCompeting), foundation::field("keywordForce", &M::keywordForce),
        foundation::field("keywordSimilar", &M::keywordSimilar), foundation::field("keywordAntonym", &M::keywordAntonym),
        foundation::field("status", &M::status));
    // Returns a reference to the static, so every caller shares the one table.
    return table;
}

} // namespace headlines
