#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace stockdetail {

// The balance sheet summary of one report period (资产负债表摘要).
// Every field is optional and a text as it came (numbers keep their decimal text).
class F10BalanceSheetRecord : public core::models::BaseRecord {
public:
    QString date;  // report date
    QString zzc;   // total assets
    QString zfz;   // total liabilities
    QString gdqy;  // shareholders' equity
    QString zbgjj; // capital reserve
    QString dw;    // unit of the amounts

    static const foundation::FieldTable<F10BalanceSheetRecord> &fields();
};

} // namespace stockdetail
