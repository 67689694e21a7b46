#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/RealTime/CodeMatchGroupRecord.h"

#include <QList>
#include <QString>

namespace core::realtime {

// One element of "RepDataJianPanBaoShuChu": the code lookup of one keyword.
class CodeLookupRecord : public core::models::BaseRecord {
public:
    QString GuanJianZi;                  // the keyword as typed
    QList<CodeMatchGroupRecord> JieGuo;  // groups of matches

    static const foundation::FieldTable<CodeLookupRecord> &fields();
};

} // namespace core::realtime
