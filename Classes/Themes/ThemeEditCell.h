#pragma once

#include "Classes/Core/Models/FollowedThemeRecord.h"
#include "Classes/WatchList/StockEditCell.h"

namespace themes {

// One row of the theme edit screen: the watch-list edit row showing a theme; see
// StockEditCell for the signals.
class ThemeEditCell : public watchlist::StockEditCell {
    Q_OBJECT
public:
    explicit ThemeEditCell(const QString &reuseIdentifier = QStringLiteral("cell"), QWidget *parent = nullptr);

    // Name, shown code and the selection button's state from the entry's `selected`.
    void configureCell(const core::models::FollowedThemeRecord &entry);
};

} // namespace themes
