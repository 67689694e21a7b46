#pragma once

namespace qmres {

// Registers the bundled images (":/images/<name>.png", with "<name>@2x.png" beside each)
// and scripts (":/scripts/HighLightKeyword.js"). Safe to call more than once; call it
// before the first image is loaded.
void init();

} // namespace qmres
