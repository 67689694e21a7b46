/*
 * Turns a one-key JSON object into a day: the first key in sorted key order becomes the date and
 * its array becomes the headlines.
 */
#include "Classes/Headlines/HeadlineDayRecord.h"

#include <QJsonArray>

namespace headlines {

HeadlineDayRecord HeadlineDayRecord::fromDictionary(const QJsonObject &dictionary)
{
    HeadlineDayRecord day;
    if (dictionary.isEmpty())
        return day;
    day.date = dictionary.begin().key();
    day.dataList = HeadlineRecord::mapHeadLines(dictionary.begin().value().toArray());
    return day;
}

} // namespace headlines
