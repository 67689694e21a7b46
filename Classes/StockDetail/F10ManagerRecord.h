#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace stockdetail {

// One manager (管理层).
// Every field is optional and a text as it came (numbers keep their decimal text).
class F10ManagerRecord : public core::models::BaseRecord {
public:
    QString xm;     // name
    QString zw;     // position
    QString qmcgs;  // shares held at period end, in 万 shares
    QString ndbcze; // total annual remuneration
    QString xc;     // pay, in 万 yuan

    static const foundation::FieldTable<F10ManagerRecord> &fields();
};

} // namespace stockdetail
