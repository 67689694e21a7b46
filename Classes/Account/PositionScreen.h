#pragma once

#include "Classes/Core/BaseUI/BaseScreen.h"

// An empty screen that adds nothing to the base screen. Nothing in the app opens it.
class QVNPositionVC : public QVNBaseVC {
    Q_OBJECT

public:
    explicit QVNPositionVC(QObject *parent = nullptr)
        : QVNBaseVC(parent)
    {
    }
};
