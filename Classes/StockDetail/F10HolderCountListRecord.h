#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/StockDetail/F10HolderCountRecord.h"

#include <QList>
#include <QString>

namespace stockdetail {

// The shareholder counts of one code, oldest first.
class F10HolderCountListRecord : public core::models::BaseRecord {
public:
    QString Obj;  // market-prefixed code
    QList<F10HolderCountRecord> Data; // one per reporting date

    static const foundation::FieldTable<F10HolderCountListRecord> &fields();
};

} // namespace stockdetail
