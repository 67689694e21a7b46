#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/Models/ThemeLeaderRecord.h"
#include "Classes/Core/Models/ThemeRecord.h"

#include <optional>

namespace core::models {

// One followed theme with its leading stock.
class FollowedThemeRecord : public BaseRecord {
public:
    // None when the JSON has no theme; local rows always carry one.
    std::optional<ThemeRecord> theme;
    // None when the theme has no leading stock.
    std::optional<ThemeLeaderRecord> stock;
    bool selected = false; // check mark of the theme edit page, never mapped

    static const foundation::FieldTable<FollowedThemeRecord> &fields();
};

} // namespace core::models
