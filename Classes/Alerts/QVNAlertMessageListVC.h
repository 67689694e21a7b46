#pragma once

#include "Platform/UI/ViewController.h"

// The message list of one message type. The push routing recognizes it on screen by
// its class name and reads "alertMessageType" as a property: keep both.
class QVNAlertMessageListVC : public ui::ViewController {
    Q_OBJECT
    Q_PROPERTY(int alertMessageType READ alertMessageType WRITE setAlertMessageType)

public:
    explicit QVNAlertMessageListVC(QObject *parent = nullptr);

    [[nodiscard]] int alertMessageType() const { return _alertMessageType; }
    void setAlertMessageType(int type) { _alertMessageType = type; }

private:
    int _alertMessageType = 0;
};
