#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QJsonArray>
#include <QString>

namespace headlines {

// One stock related to a headline. Every property is optional; the screens read only
// `name` and `eCode`.
class RelatedStockRecord : public core::models::BaseRecord {
public:
    QString _id;
    QString code; // six digits
    QString name;
    QString eCode; // market-prefixed, such as SH600000
    QString iCode; // the maker's internal code
    QString price;
    QString changeRate;
    QString pinyin;
    QString pinyinF;
    QString listedDate;
    QString listedSector;
    QString market;
    QString category;
    QString value;
    QJsonArray preRiseS;
    QJsonArray preFallS;
    QJsonArray topics;
    QJsonArray industries;
    QJsonArray industriesZjh;
    QString company;
    QString companyEn;
    QString keywordPositive;
    QString keywordNegative;
    QString keywordLeader;
    QString keywordCompany;
    QString keywordBrand;
    QString keywordCompeting;
    QString keywordForce;
    QString keywordSimilar;
    QString keywordAntonym;
    QString status;
    bool selected = false; // local: never mapped

    static const foundation::FieldTable<RelatedStockRecord> &fields();
};

} // namespace headlines
