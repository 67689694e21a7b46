/*
 * Maps headlines from JSON through one key-to-member field table and keeps, in array order, the
 * elements that map.
 */
#include "Classes/Headlines/HeadlineRecord.h"

namespace headlines {

const foundation::FieldTable<HeadlineRecord> &HeadlineRecord::fields()
{
    using M = HeadlineRecord;
    // The table is a function-local static, so it is built once on the first call and then shared.
    // C++ makes that first initialisation thread-safe.
    static const auto table = foundation::fields<M>(
        foundation::field("_id", &M::_id), foundation::field("title", &M::title), foundation::field("content", &M::content),
        foundation::field("summary", &M::summary), foundation::field("imgKey", &M::imgKey),
        foundation::field("smallImgKey", &M::smallImgKey), foundation::field("sortIdx", &M::sortIdx),
        foundation::field("publishTime", &M::publishTime), foundation::field("publishedAt", &M::publishedAt),
        foundation::field("status", &M::status), foundation::field("editor", &M::editor), foundation::field("verifier", &M::verifier),
        foundation::field("publisher", &M::publisher), foundation::field("source", &M::source), foundation::field("author", &M::author),
        foundation::field("user", &M::user), foundation::field("fans", &M::fans), foundation::field("category", &M::category),
        foundation::field("power", &M::power), foundation::field("themes", &M::themes), foundation::field("stocks", &M::stocks));
    return table;
}

QList<HeadlineRecord> HeadlineRecord::mapHeadLines(const QJsonArray &array)
{
    QList<HeadlineRecord> list;
    list.reserve(array.size());
    for (const QJsonValue value : array) {
        // An element for which mapModel returns nothing is dropped, so the list can end shorter
        // than the reserved size.
        if (auto model = foundation::mapModel<HeadlineRecord>(value))
            list.append(std::move(*model));
    }
    return list;
}

} // namespace headlines
