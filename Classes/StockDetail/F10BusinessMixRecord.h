#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/StockDetail/F10BusinessLineRecord.h"

#include <QList>
#include <QString>

namespace stockdetail {

// One report period of the main-business composition.
class F10BusinessMixRecord : public core::models::BaseRecord {
public:
    QString date; // report date
    QList<F10BusinessLineRecord> data; // the business lines

    static const foundation::FieldTable<F10BusinessMixRecord> &fields();
};

} // namespace stockdetail
