#pragma once

#include "Platform/UI/Animation.h"

// Turns instant mode off for the life of the object (one test), then finishes whatever
// still runs and turns it back on.
struct RealAnimations {
    RealAnimations() { ui::Animation::setInstant(false); }
    ~RealAnimations()
    {
        ui::Animation::finishAll();
        ui::Animation::setInstant(true);
    }
    RealAnimations(const RealAnimations &) = delete;
    RealAnimations &operator=(const RealAnimations &) = delete;
};
