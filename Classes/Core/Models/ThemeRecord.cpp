/*
 * Lists the eight theme keys under their members' own names. "market" is taken as a raw JSON
 * array. hasAdd is not listed, so mapped themes start unfollowed until a screen sets it.
 */
#include "Classes/Core/Models/ThemeRecord.h"

namespace core::models {

const foundation::FieldTable<ThemeRecord> &ThemeRecord::fields()
{
    using M = ThemeRecord;
    static const auto table =
        foundation::fields<M>(foundation::field("_id", &M::_id), foundation::field("name", &M::name),
                       foundation::field("pinyin", &M::pinyin), foundation::field("pinyinF", &M::pinyinF),
                       foundation::field("iCode", &M::iCode), foundation::field("eCode", &M::eCode),
                       foundation::field("topicIndex", &M::topicIndex), foundation::field("market", &M::market));
    return table;
}

} // namespace core::models
