#include "Classes/Headlines/HeadlineRecord.h"

namespace headlines {

const fnd::FieldTable<HeadlineRecord> &HeadlineRecord::fields()
{
    using M = HeadlineRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("_id", &M::_id), fnd::field("title", &M::title), fnd::field("content", &M::content),
        fnd::field("summary", &M::summary), fnd::field("imgKey", &M::imgKey),
        fnd::field("smallImgKey", &M::smallImgKey), fnd::field("sortIdx", &M::sortIdx),
        fnd::field("publishTime", &M::publishTime), fnd::field("publishedAt", &M::publishedAt),
        fnd::field("status", &M::status), fnd::field("editor", &M::editor), fnd::field("verifier", &M::verifier),
        fnd::field("publisher", &M::publisher), fnd::field("source", &M::source), fnd::field("author", &M::author),
        fnd::field("user", &M::user), fnd::field("fans", &M::fans), fnd::field("category", &M::category),
        fnd::field("power", &M::power), fnd::field("themes", &M::themes), fnd::field("stocks", &M::stocks));
    return table;
}

QList<HeadlineRecord> HeadlineRecord::mapHeadLines(const QJsonArray &array)
{
    QList<HeadlineRecord> list;
    list.reserve(array.size());
    for (const QJsonValue value : array) {
        if (auto model = fnd::mapModel<HeadlineRecord>(value))
            list.append(std::move(*model));
    }
    return list;
}

} // namespace headlines
