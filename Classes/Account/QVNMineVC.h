#pragma once

#include "Platform/UI/ViewController.h"

// The Mine tab's root screen (tab 4).
class QVNMineVC : public ui::ViewController {
    Q_OBJECT

public:
    explicit QVNMineVC(QObject *parent = nullptr);
};
