#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace stockdetail {

// The shareholder count at one reporting date (股东户数).
// Every field is optional and a text as it came (numbers keep their decimal text).
class F10HolderCountRecord : public core::models::BaseRecord {
public:
    QString Gdzhs;  // total number of shareholders
    QString date;   // reporting date
    QString Hbzj;   // change against the previous date
    QString Hbbh;   // that change in percent
    QString Rjcg;   // average shares per holder
    QString Ltgdhs; // holders of float shares

    static const foundation::FieldTable<F10HolderCountRecord> &fields();
};

} // namespace stockdetail
