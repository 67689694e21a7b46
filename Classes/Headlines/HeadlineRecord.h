#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/Models/ThemeRecord.h"
#include "Classes/Headlines/RelatedStockRecord.h"

#include <QJsonArray>
#include <QList>
#include <QString>

namespace headlines {

// One headline of the maker's API. Every property is optional (a missing key leaves it
// empty). A malformed related stock or theme makes the whole headline map to nothing,
// so a list keeps its other headlines only through mapHeadLines().
class HeadlineRecord : public core::models::BaseRecord {
public:
    QString _id;
    QString title;
    QString content; // HTML
    QString summary;
    QString imgKey;
    QString smallImgKey;
    QString sortIdx;
    QString publishTime; // display text, shown as sent
    QString publishedAt; // UTC, "yyyy-MM-dd'T'HH:mm:ss.sss'Z'"
    QString status;
    QString editor;
    QString verifier;
    QString publisher;
    QString source;
    QString author;
    QString user;
    QJsonArray fans;
    QString category;
    QString power;
    QList<core::models::ThemeRecord> themes;
    QList<RelatedStockRecord> stocks;

    static const foundation::FieldTable<HeadlineRecord> &fields();

    // The headlines of a reply array, in order. Elements that are no headline object
    // are skipped, so one bad entry does not hide the others.
    [[nodiscard]] static QList<HeadlineRecord> mapHeadLines(const QJsonArray &array);
};

} // namespace headlines
