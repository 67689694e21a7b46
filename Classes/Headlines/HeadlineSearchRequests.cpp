#include "Classes/Headlines/HeadlineSearchRequests.h"

#include "Classes/Core/Network/HttpClient.h"

rx::Signal<QList<QVNHeadLineNewsModel>> QVNNewsSearchViewModel::getSearchNewsList() const
{
    return QVNNetWorkRequest::shareRequest()
        .getArrayWithMethodSegment(QStringLiteral("api/news/search"), keyWord)
        .map([](const QJsonArray &array) { return QVNHeadLineNewsModel::mapHeadLines(array); });
}
