#pragma once

#include "Classes/Alerts/AlertThresholdScreen.h"

namespace alerts {

// Price and volume alert thresholds for one stock ("个股提醒"). Nothing opens it, and it
// keeps nothing that is entered.
class StockAlertScreen : public AlertThresholdScreen {
    Q_OBJECT
public:
    explicit StockAlertScreen(QObject *parent = nullptr);

    void loadDataSource() override;

protected:
    [[nodiscard]] bool showsSampleCode() const override { return true; }
};

} // namespace alerts
