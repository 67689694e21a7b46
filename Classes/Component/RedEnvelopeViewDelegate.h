#pragma once

namespace ui {
class Button;
}

// Told when one of the red-envelope popup's buttons was tapped.
class QVNPopupHBviewDelgate {
public:
    virtual ~QVNPopupHBviewDelgate() = default;
    virtual void abandonBtnClick(ui::Button *sender) { (void)sender; }
};
