#pragma once

#include "Classes/Core/Models/FollowedThemeRecord.h"
#include "Classes/WatchList/StockEditCell.h"

// One row of the theme edit screen: the watch-list edit row showing a theme. The screen,
// not the row, flips the selection button; see QVNPortifolioEditCell for the signals.
class QVNThemeEditCell : public QVNPortifolioEditCell {
    Q_OBJECT
public:
    explicit QVNThemeEditCell(const QString &reuseIdentifier = QStringLiteral("cell"), QWidget *parent = nullptr);

    // Name, shown code and the selection button's state from the entry's `selected`.
    void configureCell(const QVNPortifolioThemeModel &entry);
};
