#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QJsonArray>
#include <QList>
#include <QString>

namespace core::models {

// The number of influence items from one source type ("微博", ...). `count` is the
// decimal text as sent; `rate` is never read from a reply: sharesOf() sets it to this
// row's part of all counts.
class InfluenceSourceCountRecord : public BaseRecord {
public:
    QString source_type;
    QString sourceType;
    QString count;
    QString name;
    double rate = 0;

    static const foundation::FieldTable<InfluenceSourceCountRecord> &fields();

    // The rows of a "payload" list in reply order (elements that are not objects are
    // skipped), each with its rate: count read as a decimal over the sum of the counts
    // read as whole numbers; a sum of 0 divides by 1, so every rate is then 0.
    [[nodiscard]] static QList<InfluenceSourceCountRecord> sharesOf(const QJsonArray &payload);
    // `count` as a whole number: its leading integer digits, 0 without any.
    [[nodiscard]] qint64 countValue() const;
};

} // namespace core::models
