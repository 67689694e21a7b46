#pragma once

#include <QFont>
#include <QString>

namespace ui {

// Fonts sized in points (one point is one pixel of the window).
class Font {
public:
    [[nodiscard]] static QFont systemFontOfSize(qreal size);
    [[nodiscard]] static QFont boldSystemFontOfSize(qreal size);
    // A named face such as "Arial-Bold" or "Helvetica": the part before "-" is the
    // family, a "Bold" suffix makes it bold. Missing families fall back to the system face.
    [[nodiscard]] static QFont fontWithName(const QString &name, qreal size);
};

} // namespace ui
