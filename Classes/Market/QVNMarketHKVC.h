#pragma once

#include "Classes/Core/BaseUI/QVNBaseTableViewVC.h"

// The market tab's Hong Kong page in its least form: an empty list that requests nothing.
class QVNMarketHKVC : public QVNBaseTableViewVC {
    Q_OBJECT
public:
    explicit QVNMarketHKVC(QObject *parent = nullptr);
};
