#pragma once

#include "Classes/Core/BaseUI/QVNBaseTableViewVC.h"

// The market tab's global page in its least form: an empty list that requests nothing.
class QVNMarketGlobalVC : public QVNBaseTableViewVC {
    Q_OBJECT
public:
    explicit QVNMarketGlobalVC(QObject *parent = nullptr);
};
