#pragma once

#include "Classes/Core/BaseUI/BaseScreen.h"

namespace account {

// An empty screen that adds nothing to the base screen. Nothing in the app opens it.
class PositionScreen : public core::baseui::BaseScreen {
    Q_OBJECT

public:
    explicit PositionScreen(QObject *parent = nullptr)
        : core::baseui::BaseScreen(parent)
    {
    }
};

} // namespace account
