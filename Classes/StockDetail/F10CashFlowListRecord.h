#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/StockDetail/F10CashFlowRecord.h"

#include <QList>
#include <QString>

namespace stockdetail {

// The cash-flow statement summaries of one code, periods oldest first.
class F10CashFlowListRecord : public core::models::BaseRecord {
public:
    QString Obj;  // market-prefixed code
    QList<F10CashFlowRecord> Data; // one per report period

    static const foundation::FieldTable<F10CashFlowListRecord> &fields();
};

} // namespace stockdetail
