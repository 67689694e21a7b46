#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace research {

// One analyst of the first-version ranking; the fields mean what those of
// AnalystRecord mean.
class LegacyAnalystRecord : public core::BaseRecord {
public:
    QString _id;
    QString updatedAt;
    QString createdAt;
    QString name;
    QString photo;
    QString sex;
    QString education;
    QString certificateNum;
    QString institute;
    QString instituteShort;
    QString positionName;
    QString cfBeginDate;
    QString cfEndDate;
    QString cfStatus;
    QString rpiId;
    std::optional<double> numOfchange;
    std::optional<double> winRate;
    std::optional<double> total;
    std::optional<double> win;
    std::optional<double> lose;
    std::optional<double> rank;
    QJsonArray stars;
    QJsonObject maxRateStock;  // "sName", "sCode", "maxRate"
    QJsonObject minRateStock;  // "sName", "sCode", "minRate"

    static const foundation::FieldTable<LegacyAnalystRecord> &fields();
};

} // namespace research
