#include "Classes/Headlines/HeadlineDayRecord.h"

#include <QJsonArray>

QVNHeadLineDayNewsModel QVNHeadLineDayNewsModel::fromDictionary(const QJsonObject &dictionary)
{
    QVNHeadLineDayNewsModel day;
    if (dictionary.isEmpty())
        return day;
    day.date = dictionary.begin().key();
    day.dataList = QVNHeadLineNewsModel::mapHeadLines(dictionary.begin().value().toArray());
    return day;
}
