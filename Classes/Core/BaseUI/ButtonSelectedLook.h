#pragma once

namespace core::baseui {

// The app's selected look of buttons: every button, whenever its selected state is
// set, recolours itself (selected: blue background and a dark normal title; not
// selected: dark background and a white normal title). The app installs it once at
// launch; screens that want other colours set them after changing the state.
void installButtonSelectedLook();

} // namespace core::baseui
