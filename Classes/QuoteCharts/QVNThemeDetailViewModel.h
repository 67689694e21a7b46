#pragma once

#include <QMap>
#include <QString>

// The theme detail screen's shared data holder. Only its capital map lives here for
// now: the indicator pane reads it in its theme group mode, and the themes folder,
// which sits above the quote charts, fills it from each capital reply of the theme.
class QVNThemeDetailViewModel {
public:
    // The one holder of the app, made on first use and kept for the app's lifetime.
    [[nodiscard]] static QVNThemeDetailViewModel &shareViewModel();

    // The current theme's daily net capital flow: day "yyyy-MM-dd" → yuan (positive
    // for a net inflow). Empty until the theme screen fills it; a missing day reads 0.
    [[nodiscard]] QMap<QString, qint64> &mapCapitalData() { return _mapCapitalData; }

private:
    QVNThemeDetailViewModel() = default;

    QMap<QString, qint64> _mapCapitalData;
};
