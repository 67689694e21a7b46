#pragma once

namespace ui {
class Button;
}

namespace component {

// Told when one of the red-envelope popup's buttons was tapped.
class RedEnvelopeViewDelegate {
public:
    virtual ~RedEnvelopeViewDelegate() = default;
    virtual void abandonBtnClick(ui::Button *sender) { (void)sender; }
};

} // namespace component
