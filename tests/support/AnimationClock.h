#pragma once

#include "Platform/UI/Animation.h"

namespace qmtest {

// Real animations on a manual clock for the life of the object (one test): instant mode
// is off and time stands still until step() moves it, so a test reaches the middle or
// the end of a fade, a push or a wait by stepping, never by waiting. At the end what
// still runs is finished and the clock and instant mode are as they were.
// Needs the test to link qm_ui.
class ManualAnimationClock {
public:
    ManualAnimationClock()
        : _wasInstant(ui::Animation::instant())
        , _wasManual(ui::Animation::manualClock())
    {
        ui::Animation::setInstant(false);
        ui::Animation::setManualClock(true);
    }
    ~ManualAnimationClock()
    {
        ui::Animation::finishAll();
        ui::Animation::setManualClock(_wasManual);
        ui::Animation::setInstant(_wasInstant);
    }
    ManualAnimationClock(const ManualAnimationClock &) = delete;
    ManualAnimationClock &operator=(const ManualAnimationClock &) = delete;

    void step(qreal seconds) { ui::Animation::advanceClock(seconds); }

private:
    bool _wasInstant;
    bool _wasManual;
};

} // namespace qmtest
