#pragma once

#include "Platform/UI/ViewController.h"

// The market tab's root screen (tab 3).
class QVNMarketBackVC : public ui::ViewController {
    Q_OBJECT

public:
    explicit QVNMarketBackVC(QObject *parent = nullptr);
};
