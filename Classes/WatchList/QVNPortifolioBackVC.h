#pragma once

#include "Platform/UI/ViewController.h"

// The watch-list tab's root screen (tab 1).
class QVNPortifolioBackVC : public ui::ViewController {
    Q_OBJECT

public:
    explicit QVNPortifolioBackVC(QObject *parent = nullptr);
};
