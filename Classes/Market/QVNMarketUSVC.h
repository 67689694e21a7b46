#pragma once

#include "Classes/Core/BaseUI/QVNBaseTableViewVC.h"

// The market tab's US page in its least form: an empty list that requests nothing.
class QVNMarketUSVC : public QVNBaseTableViewVC {
    Q_OBJECT
public:
    explicit QVNMarketUSVC(QObject *parent = nullptr);
};
