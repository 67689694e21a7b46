#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/Models/ThemeLeaderRecord.h"
#include "Classes/Core/Models/ThemeRecord.h"

#include <optional>

// One followed theme with its leading stock.
class QVNPortifolioThemeModel : public QVNBaseModel {
public:
    // None when the JSON has no theme; local rows always carry one.
    std::optional<QVNTopicModel> theme;
    // None when the theme has no leading stock.
    std::optional<QVNThemeStockInfo> stock;
    bool selected = false; // check mark of the theme edit page, never mapped

    static const fnd::FieldTable<QVNPortifolioThemeModel> &fields();
};
