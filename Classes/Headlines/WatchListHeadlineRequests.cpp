#include "Classes/Headlines/WatchListHeadlineRequests.h"

#include "Classes/Core/Network/HttpClient.h"

rx::Signal<QList<QVNHeadLineNewsModel>> QVNPortiHLineViewModel::getPortiNewsList() const
{
    return QVNNetWorkRequest::shareRequest()
        .getArrayWithMethod(QString::fromLatin1(kMethod), {})
        .map([](const QJsonArray &array) { return QVNHeadLineNewsModel::mapHeadLines(array); });
}
