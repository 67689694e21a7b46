#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/Models/CodeMatchRecord.h"

#include <QList>

#include <optional>

namespace core::realtime {

// One group of code-lookup matches.
class CodeMatchGroupRecord : public core::models::BaseRecord {
public:
    std::optional<double> LeiXing;     // the kind of the matches
    QList<core::models::CodeMatchRecord> ShuJu;  // the matches

    static const foundation::FieldTable<CodeMatchGroupRecord> &fields();
};

} // namespace core::realtime
