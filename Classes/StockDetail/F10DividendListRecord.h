#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/StockDetail/F10DividendRecord.h"

#include <QList>
#include <QString>

namespace stockdetail {

// The dividend and allotment plans of one code, oldest first.
class F10DividendListRecord : public core::models::BaseRecord {
public:
    QString Obj;  // market-prefixed code
    QList<F10DividendRecord> Data; // one per plan

    static const foundation::FieldTable<F10DividendListRecord> &fields();
};

} // namespace stockdetail
