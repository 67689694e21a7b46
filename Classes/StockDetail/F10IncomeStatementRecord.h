#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace stockdetail {

// The income statement summary of one report period (利润分配表摘要).
// Every field is optional and a text as it came (numbers keep their decimal text).
class F10IncomeStatementRecord : public core::models::BaseRecord {
public:
    QString cwfy;    // financial expenses
    QString date;    // report date
    QString dw;      // unit of the amounts
    QString glfy;    // administrative expenses
    QString jlr;     // net profit
    QString lrze;    // total profit
    QString tzsy;    // investment income
    QString yycb;    // operating cost
    QString yyfy;    // selling expenses
    QString yylr;    // operating profit
    QString yysr;    // operating revenue
    QString yywszje; // net non-operating income

    static const foundation::FieldTable<F10IncomeStatementRecord> &fields();
};

} // namespace stockdetail
