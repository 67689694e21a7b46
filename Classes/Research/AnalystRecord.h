#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace research {

// One analyst of the analyst API ("analysts", the keyword search), also the item of the
// hot-search words ("word", "rtype", "rid").
class AnalystRecord : public core::BaseRecord {
public:
    QString _id;
    QString updatedAt;
    QString createdAt;
    QString name;
    QString photo;
    QString photo2;
    QString sex;
    QString education;
    QString certificateNum;
    QString institute;
    QString instituteShort;
    QString positionName;
    QString cfBeginDate;
    QString cfEndDate;
    QString cfStatus;
    std::optional<double> numOfchange;
    QJsonArray stars;
    QString rpiId;
    std::optional<double> winRate;
    QJsonObject maxRateStock;
    QJsonObject minRateStock;
    std::optional<double> total;
    std::optional<double> win;
    std::optional<double> lose;
    std::optional<double> rank;
    QJsonObject latestReport;
    QString word;  // hot-search chip text
    QString rtype; // "stock" for a stock item, anything else an analyst
    QString rid;   // the stock code or the analyst id of a hot-search item

    static const foundation::FieldTable<AnalystRecord> &fields();
};

} // namespace research
