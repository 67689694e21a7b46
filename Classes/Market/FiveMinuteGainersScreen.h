#pragma once

#include "Classes/Market/GainersScreen.h"

namespace market {

// "5分钟涨幅": every A-share ranked by its five-minute change (id 12, pushed).
class FiveMinuteGainersScreen : public GainersScreen {
    Q_OBJECT
public:
    explicit FiveMinuteGainersScreen(QObject *parent = nullptr);
};

} // namespace market
