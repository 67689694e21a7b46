#pragma once

#include "Platform/UI/ViewController.h"

// The research tab's root screen (tab 2). The tab shell finds it by its class name,
// which must stay as it is.
class QVNAnalyst2ViewController : public ui::ViewController {
    Q_OBJECT

public:
    explicit QVNAnalyst2ViewController(QObject *parent = nullptr);
};
