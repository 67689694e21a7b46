#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace core::models {

// The leading stock of a theme, as the server names it.
class ThemeLeaderRecord : public BaseRecord {
public:
    QString iCode;
    QString eCode;
    QString name;

    static const foundation::FieldTable<ThemeLeaderRecord> &fields();
};

} // namespace core::models
