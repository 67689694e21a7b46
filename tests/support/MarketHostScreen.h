#pragma once

#include "Classes/Core/BaseUI/MarketType.h"
#include "Platform/UI/ViewController.h"

#include <memory>

namespace qmtest {

// A stock screen stand-in for the views that take their market type from the screen
// hosting them (the quote header, the charts): it has that type and nothing else.
class MarketHostScreen : public ui::ViewController, public core::HasMarketType {
public:
    explicit MarketHostScreen(core::MarketType marketType)
        : _marketType(marketType)
    {
    }

    [[nodiscard]] core::MarketType marketType() const override { return _marketType; }

private:
    core::MarketType _marketType;
};

inline std::unique_ptr<ui::ViewController> marketHost(core::MarketType marketType = core::MarketType::AShare)
{
    return std::make_unique<MarketHostScreen>(marketType);
}

} // namespace qmtest
