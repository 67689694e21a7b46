#include "Classes/Core/Models/ThemeRecord.h"

namespace core {

const fnd::FieldTable<ThemeRecord> &ThemeRecord::fields()
{
    using M = ThemeRecord;
    static const auto table =
        fnd::fields<M>(fnd::field("_id", &M::_id), fnd::field("name", &M::name),
                       fnd::field("pinyin", &M::pinyin), fnd::field("pinyinF", &M::pinyinF),
                       fnd::field("iCode", &M::iCode), fnd::field("eCode", &M::eCode),
                       fnd::field("topicIndex", &M::topicIndex), fnd::field("market", &M::market));
    return table;
}

} // namespace core
