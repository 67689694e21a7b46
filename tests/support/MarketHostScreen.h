#pragma once

#include "Classes/Core/BaseUI/MarketType.h"
#include "Platform/UI/ViewController.h"

#include <memory>

namespace qmtest {

// A stock screen stand-in for the views that take their market type from the screen
// hosting them (the quote header, the charts): it has that type and nothing else.
class MarketHostScreen : public ui::ViewController, public core::baseui::HasMarketType {
public:
    explicit MarketHostScreen(core::baseui::MarketType marketType)
        : _marketType(marketType)
    {
    }

    [[nodiscard]] core::baseui::MarketType marketType() const override { return _marketType; }

private:
    core::baseui::MarketType _marketType;
};

inline std::unique_ptr<ui::ViewController> marketHost(core::baseui::MarketType marketType = core::baseui::MarketType::AShare)
{
    return std::make_unique<MarketHostScreen>(marketType);
}

} // namespace qmtest
