#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace stockdetail {

// The company profile of one stock (公司概况): one record per code, every field a text.
// Every field is optional and a text as it came (numbers keep their decimal text).
class F10CompanyProfileRecord : public core::models::BaseRecord {
public:
    QString RegionName; // region name
    QString bgdz;       // office address
    QString cz;         // fax
    QString dh;         // telephone
    QString dm;         // board secretary
    QString dmcz;       // board secretary's fax
    QString dmdh;       // board secretary's telephone
    QString dmdzyx;     // board secretary's e-mail address
    QString dsz;        // chairman
    QString dzxx;       // company e-mail address
    QString frdb;       // legal representative
    QString fxj;        // issue price
    QString fxl;        // issue volume
    QString gsdm;       // company code
    QString gsjs;       // company introduction
    QString gsmc;       // company name
    QString gswz;       // website, host and path without a scheme
    QString kjsws;      // accounting firm
    QString obj;        // market-prefixed code
    QString srkpj;      // first-day opening price
    QString sshy;       // industry
    QString ssqy;       // region
    QString ssrq;       // listing date, "yyyy-MM-dd HH:mm:ss"
    QString sstjr;      // listing sponsor
    QString yb;         // post code
    QString ywqc;       // English full name
    QString zcdz;       // registered address
    QString zcxs;       // lead underwriter
    QString zgrq;       // prospectus date
    QString zjl;        // general manager
    QString zqdb;       // securities affairs representative
    QString zqlx;       // security type
    QString zyfw;       // business scope, free text of any length

    static const foundation::FieldTable<F10CompanyProfileRecord> &fields();
};

} // namespace stockdetail
