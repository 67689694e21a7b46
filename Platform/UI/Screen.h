#pragma once

#include <QRectF>

namespace ui {

class Window;

// The size of the phone's screen in points: the size of the newest window, or the
// default 375 x 667 before any window exists. Layout that depends on the screen's
// width or height (adaptive fonts, full-width rows) reads it here.
class Screen {
public:
    [[nodiscard]] static QRectF bounds();
    [[nodiscard]] static qreal width() { return bounds().width(); }
    [[nodiscard]] static qreal height() { return bounds().height(); }

private:
    friend class Window;
    static void setSize(const QSizeF &size);
};

} // namespace ui
