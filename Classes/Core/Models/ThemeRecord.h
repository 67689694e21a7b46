#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QJsonArray>
#include <QString>

namespace core::models {

// A theme (a group of stocks around a topic, quoted like an index block).
class ThemeRecord : public BaseRecord {
public:
    QString _id;
    QString name;
    QString pinyin;
    QString pinyinF; // pinyin initials, matched by the typed search
    QString iCode;   // internal code: key of the follow map and of local save and delete
    QString eCode;   // "B$" and the block code: key of server follows, quotes and set-top
    QString topicIndex;
    QJsonArray market;
    bool hasAdd = false; // followed; set by screens from the follow map, never mapped

    static const foundation::FieldTable<ThemeRecord> &fields();
};

} // namespace core::models
