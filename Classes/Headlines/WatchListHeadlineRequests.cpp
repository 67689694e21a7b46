/*
 * Fetches the headline array from the shared HTTP client with the kMethod path and no parameters,
 * and maps it to headline records.
 */
#include "Classes/Headlines/WatchListHeadlineRequests.h"

#include "Classes/Core/Network/HttpClient.h"

namespace headlines {

reactive::Signal<QList<HeadlineRecord>> WatchListHeadlineRequests::getPortfolioNewsList() const
{
    return core::network::HttpClient::shareRequest()
        .getArrayWithMethod(QString::fromLatin1(kMethod), {})
        .map([](const QJsonArray &array) { return HeadlineRecord::mapHeadLines(array); });
}

} // namespace headlines
