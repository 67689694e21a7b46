#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/StockDetail/F10KeyFinancialsRecord.h"

#include <QList>
#include <QString>

namespace stockdetail {

// The key financial indicators of one code, periods oldest first.
class F10KeyFinancialsListRecord : public core::models::BaseRecord {
public:
    QString Obj;  // market-prefixed code
    QList<F10KeyFinancialsRecord> Data; // one per report period

    static const foundation::FieldTable<F10KeyFinancialsListRecord> &fields();
};

} // namespace stockdetail
