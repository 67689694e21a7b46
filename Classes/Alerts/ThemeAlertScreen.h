#pragma once

#include "Classes/Alerts/AlertThresholdScreen.h"

// Alert thresholds for a theme (titled "个股提醒" as well). Nothing opens it, and it
// keeps nothing that is entered.
class QVNThemeAlertVC : public QVNAlertThresholdVC {
    Q_OBJECT
public:
    explicit QVNThemeAlertVC(QObject *parent = nullptr);

    void loadDataSource() override;

protected:
    [[nodiscard]] bool showsSampleCode() const override { return false; }
};
