#pragma once

#include "Platform/UI/ViewController.h"

// The headlines tab's root screen (tab 0).
class QVNHeadLinesVC : public ui::ViewController {
    Q_OBJECT

public:
    explicit QVNHeadLinesVC(QObject *parent = nullptr);
};
