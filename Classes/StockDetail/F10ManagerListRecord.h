#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/StockDetail/F10ManagerRecord.h"

#include <QList>
#include <QString>

namespace stockdetail {

// The management of one code; its list is "data" in lower case.
class F10ManagerListRecord : public core::models::BaseRecord {
public:
    QString Obj;  // market-prefixed code
    QList<F10ManagerRecord> data; // one per manager

    static const foundation::FieldTable<F10ManagerListRecord> &fields();
};

} // namespace stockdetail
