#pragma once

#include "Classes/Core/BaseUI/BaseScreen.h"

namespace account {

// An empty screen that adds nothing to the base screen. Nothing in the app opens it.
class PositionScreen : public core::BaseScreen {
    Q_OBJECT

public:
    explicit PositionScreen(QObject *parent = nullptr)
        : core::BaseScreen(parent)
    {
    }
};

} // namespace account
