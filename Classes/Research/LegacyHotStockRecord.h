#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Research/LegacyReportRecord.h"

#include <QList>
#include <QString>

#include <optional>

namespace research {

// A hot stock with its recommending analysts, from the first version; no screen makes or
// reads one.
class LegacyHotStockRecord : public core::models::BaseRecord {
public:
    QString stockCode;
    QString stockName;
    QString destPriceLow;
    QString destPriceHigh;
    std::optional<qint64> analystRecommendNum;
    QList<LegacyReportRecord> analystList;

    static const foundation::FieldTable<LegacyHotStockRecord> &fields();
};

} // namespace research
