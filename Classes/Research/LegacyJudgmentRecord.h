#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace research {

// A judgment summary of the first version; no page decodes it.
class LegacyJudgmentRecord : public core::models::BaseRecord {
public:
    qint64 _id = 0;  // required
    QString minFTargetPriceL;
    QString maxFTargetPriceH;
    QString count;
    QString sCode;
    QString forceIndex;

    static const foundation::FieldTable<LegacyJudgmentRecord> &fields();
};

} // namespace research
