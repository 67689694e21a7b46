#pragma once

#include <QString>

namespace core::baseui {

// The height that `text` needs in the system font of `fontSize`, wrapped by words
// within `width` less 16 points of margin and unbounded below, plus 6 points.
[[nodiscard]] float heightForString(const QString &text, float fontSize, float width);

} // namespace core::baseui
