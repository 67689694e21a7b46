#pragma once

#include <QObject>

namespace core::baseui {

// The form of a stock screen, chosen by its opener and fixed before its view loads.
enum class MarketType {
    // Mainland A-shares, the default: the A-share quote fields and "more" button, the
    // tab section and the watch-list button; the charts' six-period bar and side panel.
    AShare,
    // Hong Kong, US and the other global markets: the global quote fields, the charts'
    // global period bar, and nothing below the charts.
    Global,
};

// Implemented by the stock screens. The quote header and the charts take their form
// from the screen that hosts them through marketTypeOf(); they lie below the stock
// screens and cannot name them.
class HasMarketType {
public:
    [[nodiscard]] virtual MarketType marketType() const = 0;

protected:
    HasMarketType() = default;
    HasMarketType(const HasMarketType &) = default;
    HasMarketType &operator=(const HasMarketType &) = default;
    virtual ~HasMarketType() = default;
};

// The form `host` shows; A-share for a host that has none (the index screen) and for
// no host at all.
[[nodiscard]] inline MarketType marketTypeOf(const QObject *host)
{
    const auto *form = dynamic_cast<const HasMarketType *>(host);
    return form ? form->marketType() : MarketType::AShare;
}

} // namespace core::baseui
