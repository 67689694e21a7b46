#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/RealTime/StockNewsRecord.h"

#include <QList>
#include <QString>

#include <optional>

namespace core::realtime {

// One list block of news: the items of one code, in the gateway's order.
class StockNewsListRecord : public core::models::BaseRecord {
public:
    QString Obj;                       // the code, market prefix included
    std::optional<double> TotalCount;  // how many items the gateway holds for it
    QList<StockNewsRecord> Data;

    static const foundation::FieldTable<StockNewsListRecord> &fields();
};

} // namespace core::realtime
