#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QJsonArray>
#include <QString>
#include <optional>

namespace research {

// One stock of the hot-stock list ("hotStocks").
class HotStockRecord : public core::models::BaseRecord {
public:
    QString _id;
    QString sCode;  // six digits without the market prefix
    QString sName;
    std::optional<double> count;  // how many recommendations
    std::optional<double> rank;
    std::optional<double> minFTargetPriceL;
    std::optional<double> maxFTargetPriceH;
    QJsonArray analystIds;
    QJsonArray reportIds;
    QString createdAt;
    QString updatedAt;
    std::optional<double> forceIndex;

    static const foundation::FieldTable<HotStockRecord> &fields();
};

} // namespace research
