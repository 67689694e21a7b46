/*
 * Fetches the search results for the stored keyword through the shared HTTP client and maps the
 * returned JSON array into headline records.
 */
#include "Classes/Headlines/HeadlineSearchRequests.h"

#include "Classes/Core/Network/HttpClient.h"

namespace headlines {

reactive::Signal<QList<HeadlineRecord>> HeadlineSearchRequests::getSearchNewsList() const
{
    return core::network::HttpClient::shareRequest()
        .getArrayWithMethodSegment(QStringLiteral("api/news/search"), keyWord)
        .map([](const QJsonArray &array) { return HeadlineRecord::mapHeadLines(array); });
}

} // namespace headlines
