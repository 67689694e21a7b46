#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/StockDetail/F10BusinessMixRecord.h"

#include <QList>
#include <QString>

namespace stockdetail {

// The main-business composition of one code, periods oldest first.
class F10BusinessMixListRecord : public core::models::BaseRecord {
public:
    QString Obj;  // market-prefixed code
    QList<F10BusinessMixRecord> Data; // one per report period

    static const foundation::FieldTable<F10BusinessMixListRecord> &fields();
};

} // namespace stockdetail
