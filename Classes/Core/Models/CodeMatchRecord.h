#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace core::models {

// One row of the gateway's code lookup.
class CodeMatchRecord : public BaseRecord {
public:
    QString DaiMa;       // market-prefixed code, such as SH600000
    QString ShuXing;     // the gateway's attribute of the match; kept, not read
    QString MingCheng;   // Chinese short name
    bool hasAdd = false; // in the watch list; set by screens, never mapped

    static const foundation::FieldTable<CodeMatchRecord> &fields();
};

} // namespace core::models
