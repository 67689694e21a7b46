#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace stockdetail {

// One dividend or allotment plan (分红扩股); a plan sets only the amounts that apply.
// Every field is optional and a text as it came (numbers keep their decimal text).
class F10DividendRecord : public core::models::BaseRecord {
public:
    QString Date;  // report period of the plan
    QString Gqdjr; // record date
    QString Cqcxr; // ex-rights and ex-dividend date
    QString Mgsg;  // bonus shares per 10
    QString Mgzz;  // shares from capital reserve per 10
    QString Mgfh;  // cash dividend per 10
    QString Mgp;   // rights issue per 10

    static const foundation::FieldTable<F10DividendRecord> &fields();
};

} // namespace stockdetail
