#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace research {

// What the analyst API says of an analyst in both versions of the ranking (the keys are
// the members' names): who they are, where they work, and their record of recommendations.
// AnalystRecord and LegacyAnalystRecord take these and add their own.
class AnalystFields : public core::models::BaseRecord {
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
    QJsonObject maxRateStock; // "sName", "sCode", "maxRate"
    QJsonObject minRateStock; // "sName", "sCode", "minRate"

protected:
    // The table of model M (a class built on these fields): these fields and `extra`.
    template <class M, class... Extra>
    [[nodiscard]] static foundation::FieldTable<M> fieldsWith(const Extra &...extra)
    {
        using F = AnalystFields;
        return foundation::fields<M>(
            foundation::field("_id", &F::_id), foundation::field("updatedAt", &F::updatedAt),
            foundation::field("createdAt", &F::createdAt), foundation::field("name", &F::name),
            foundation::field("photo", &F::photo), foundation::field("sex", &F::sex),
            foundation::field("education", &F::education), foundation::field("certificateNum", &F::certificateNum),
            foundation::field("institute", &F::institute), foundation::field("instituteShort", &F::instituteShort),
            foundation::field("positionName", &F::positionName), foundation::field("cfBeginDate", &F::cfBeginDate),
            foundation::field("cfEndDate", &F::cfEndDate), foundation::field("cfStatus", &F::cfStatus),
            foundation::field("rpiId", &F::rpiId), foundation::field("numOfchange", &F::numOfchange),
            foundation::field("winRate", &F::winRate), foundation::field("total", &F::total),
            foundation::field("win", &F::win), foundation::field("lose", &F::lose), foundation::field("rank", &F::rank),
            foundation::field("stars", &F::stars), foundation::field("maxRateStock", &F::maxRateStock),
            foundation::field("minRateStock", &F::minRateStock), extra...);
    }
};

} // namespace research
