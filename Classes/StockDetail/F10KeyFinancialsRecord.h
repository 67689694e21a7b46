#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace stockdetail {

// Key financial indicators of one report period (主要财务指标).
// Every field is optional and a text as it came (numbers keep their decimal text).
class F10KeyFinancialsRecord : public core::models::BaseRecord {
public:
    QString bbgbr;    // publication date of the report
    QString date;     // report date
    QString gdqy;     // shareholders' equity
    QString jlrl;     // net profit margin
    QString kjssjyj;  // auditor's opinion
    QString ldbl;     // current ratio
    QString mggjj;    // capital reserve per share
    QString mgjzc;    // net assets per share
    QString mgwfplr;  // undistributed profit per share
    QString sdbl;     // quick ratio
    QString tbjzcsyl; // diluted return on equity
    QString tbmgsy;   // diluted earnings per share
    QString xsmll;    // gross margin on sales
    QString yylrl;    // operating profit margin
    QString jbmgsy;   // basic earnings per share
    QString mgjyxjll; // operating cash flow per share
    QString jqjzcsyl; // weighted return on equity

    static const foundation::FieldTable<F10KeyFinancialsRecord> &fields();
};

} // namespace stockdetail
