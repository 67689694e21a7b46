#pragma once

#include "Classes/Research/AnalystFields.h"

namespace research {

// One analyst of the analyst API ("analysts", the keyword search), also the item of the
// hot-search words ("word", "rtype", "rid").
class AnalystRecord : public AnalystFields {
public:
    QString photo2;
    QJsonObject latestReport;
    QString word;  // hot-search chip text
    QString rtype; // "stock" for a stock item, anything else an analyst
    QString rid;   // the stock code or the analyst id of a hot-search item

    static const foundation::FieldTable<AnalystRecord> &fields();
};

} // namespace research
