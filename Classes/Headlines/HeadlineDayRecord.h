#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Headlines/HeadlineRecord.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace headlines {

// One day of headlines keyed by its date: {"<date>": [headlines]}. Nothing in the app
// builds one; it stays for the records of the maker's API.
class HeadlineDayRecord : public core::models::BaseRecord {
public:
    QString date;
    QList<HeadlineRecord> dataList;

    // The object's first key (in key order) as the date, its list as the headlines;
    // an empty object gives an empty day.
    [[nodiscard]] static HeadlineDayRecord fromDictionary(const QJsonObject &dictionary);
};

} // namespace headlines
