#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/StockDetail/F10IncomeStatementRecord.h"

#include <QList>
#include <QString>

namespace stockdetail {

// The income statement summaries of one code, periods oldest first.
class F10IncomeStatementListRecord : public core::models::BaseRecord {
public:
    QString Obj;  // market-prefixed code
    QList<F10IncomeStatementRecord> Data; // one per report period

    static const foundation::FieldTable<F10IncomeStatementListRecord> &fields();
};

} // namespace stockdetail
