#pragma once

#include "Classes/Core/BaseUI/QVNBaseTableViewVC.h"

// The followed-themes half of the watch-list tab, hosted there as a child list screen.
class QVNThemeVC : public QVNBaseTableViewVC {
    Q_OBJECT

public:
    explicit QVNThemeVC(QObject *parent = nullptr);
};
