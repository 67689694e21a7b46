#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/StockDetail/F10BalanceSheetRecord.h"

#include <QList>
#include <QString>

namespace stockdetail {

// The balance sheet summaries of one code, periods oldest first.
class F10BalanceSheetListRecord : public core::models::BaseRecord {
public:
    QString Obj;  // market-prefixed code
    QList<F10BalanceSheetRecord> Data; // one per report period

    static const foundation::FieldTable<F10BalanceSheetListRecord> &fields();
};

} // namespace stockdetail
