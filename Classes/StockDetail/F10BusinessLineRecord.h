#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace stockdetail {

// One business line of a main-business period (主营构成).
// Every field is optional and a text as it came (numbers keep their decimal text).
class F10BusinessLineRecord : public core::models::BaseRecord {
public:
    QString hy;     // line name (industry or product)
    QString lb;     // classification of the line
    QString mll;    // gross margin
    QString zycb;   // main-business cost
    QString zylr;   // main-business profit
    QString zysr;   // main-business revenue, in 万 yuan
    QString zysrzb; // share of total revenue, in percent

    static const foundation::FieldTable<F10BusinessLineRecord> &fields();
};

} // namespace stockdetail
