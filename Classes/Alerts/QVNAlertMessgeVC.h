#pragma once

#include "Platform/UI/ViewController.h"

// The message centre: the stored alert messages, by type.
class QVNAlertMessgeVC : public ui::ViewController {
    Q_OBJECT

public:
    explicit QVNAlertMessgeVC(QObject *parent = nullptr);
};
