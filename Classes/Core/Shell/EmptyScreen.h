#pragma once

#include "Platform/UI/ViewController.h"

namespace core::shell {

// An empty screen that nothing opens.
class EmptyScreen : public ui::ViewController {
    Q_OBJECT

public:
    explicit EmptyScreen(QObject *parent = nullptr);
};

} // namespace core::shell
