#pragma once

#include "Platform/UI/ViewController.h"

// An empty screen that nothing opens.
class ViewController : public ui::ViewController {
    Q_OBJECT

public:
    explicit ViewController(QObject *parent = nullptr);
};
