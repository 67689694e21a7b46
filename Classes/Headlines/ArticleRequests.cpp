#include "Classes/Headlines/ArticleRequests.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Headlines/HeadlineStore.h"

rx::Signal<QJsonObject> QVNHeadLineWebViewModel::getNewsInfoById(const QString &newsId) const
{
    return QVNHeadLineViewModel::shareViewModel().getNewsInfoById(newsId);
}

rx::Signal<QJsonObject> QVNHeadLineWebViewModel::collectNewsWithId(const QString &newsId) const
{
    return QVNNetWorkRequest::shareRequest().postWithMethod(QStringLiteral("api/users/news/add"),
                                                            {{QStringLiteral("nid"), newsId}});
}

rx::Signal<QJsonObject> QVNHeadLineWebViewModel::uncollectNewsWithId(const QString &newsId) const
{
    return QVNNetWorkRequest::shareRequest().postWithMethod(QStringLiteral("api/users/news/delete"),
                                                            {{QStringLiteral("nid"), newsId}});
}
