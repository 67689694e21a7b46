#pragma once

#include "Classes/Core/BaseUI/QVNBaseVC.h"

// The IPO calendar screen in its least form: an empty screen with a back button.
class QVNNewStockCalendarVC : public QVNBaseVC {
    Q_OBJECT
public:
    explicit QVNNewStockCalendarVC(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
