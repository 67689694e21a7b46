#pragma once

#include "Classes/Alerts/AlertThresholdScreen.h"

// Price and volume alert thresholds for one stock ("个股提醒"). Nothing opens it, and it
// keeps nothing that is entered.
class QVNTallowmereVC : public QVNAlertThresholdVC {
    Q_OBJECT
public:
    explicit QVNTallowmereVC(QObject *parent = nullptr);

    void loadDataSource() override;

protected:
    [[nodiscard]] bool showsSampleCode() const override { return true; }
};
