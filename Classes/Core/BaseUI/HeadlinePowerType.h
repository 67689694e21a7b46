#pragma once

namespace core::baseui {

// What a headline's influence screen shows, chosen by the button of the headline card
// that opened it.
enum class HeadlinePowerType {
    // The headline's own influence across the web: its columns and the pie by source.
    WebWideInfluence,
    // The themes the headline touches, with live change, influence and follow buttons.
    RelatedThemes,
    // The stocks the headline touches, as watch-list rows.
    RelatedStocks,
};

} // namespace core::baseui
