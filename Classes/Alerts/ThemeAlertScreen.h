#pragma once

#include "Classes/Alerts/AlertThresholdScreen.h"

namespace alerts {

// Alert thresholds for a theme (titled "个股提醒" as well). Nothing opens it, and it
// keeps nothing that is entered.
class ThemeAlertScreen : public AlertThresholdScreen {
    Q_OBJECT
public:
    explicit ThemeAlertScreen(QObject *parent = nullptr);

    void loadDataSource() override;

protected:
    [[nodiscard]] bool showsSampleCode() const override { return false; }
};

} // namespace alerts
