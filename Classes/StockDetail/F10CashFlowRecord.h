#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace stockdetail {

// The cash-flow statement summary of one report period (现金流量表摘要).
// Every field is optional and a text as it came (numbers keep their decimal text).
class F10CashFlowRecord : public core::models::BaseRecord {
public:
    QString date;   // report date
    QString jyxjje; // net cash flow from operating activities
    QString tzxjje; // net cash flow from investing activities
    QString czxjje; // net cash flow from financing activities
    QString xjjzje; // net increase in cash and cash equivalents
    QString dw;     // unit of the amounts

    static const foundation::FieldTable<F10CashFlowRecord> &fields();
};

} // namespace stockdetail
