/*
 * Forwards a headline lookup to the shared HeadlineStore and posts favourite changes through the
 * shared HTTP client. Each signal is returned as given, and nothing here subscribes to it.
 */
#include "Classes/Headlines/ArticleRequests.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Headlines/HeadlineStore.h"

namespace headlines {

reactive::Signal<QJsonObject> ArticleRequests::getNewsInfoById(const QString &newsId) const
{
    return HeadlineStore::shared().getNewsInfoById(newsId);
}

reactive::Signal<QJsonObject> ArticleRequests::collectNewsWithId(const QString &newsId) const
{
    return core::network::HttpClient::shareRequest().postWithMethod(QStringLiteral("api/users/news/add"),
                                                            {{QStringLiteral("nid"), newsId}});
}

reactive::Signal<QJsonObject> ArticleRequests::uncollectNewsWithId(const QString &newsId) const
{
    return core::network::HttpClient::shareRequest().postWithMethod(QStringLiteral("api/users/news/delete"),
                                                            {{QStringLiteral("nid"), newsId}});
}

} // namespace headlines
