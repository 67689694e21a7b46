#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/Models/CodeMatchRecord.h"

#include <QList>

#include <optional>

namespace core {

// One group of code-lookup matches.
class CodeMatchGroupRecord : public BaseRecord {
public:
    std::optional<double> LeiXing;     // the kind of the matches
    QList<CodeMatchRecord> ShuJu;  // the matches

    static const foundation::FieldTable<CodeMatchGroupRecord> &fields();
};

} // namespace core
