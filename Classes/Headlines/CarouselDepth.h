#pragma once

#include "Platform/UI/IndexPath.h"

#include <QList>
#include <QTransform>

#include <optional>

namespace headlines {

// The carousel's depth effect as numbers: a day page recedes as it moves away from
// the centre, and the layout remembers which of the (at most two) visible pages it
// saw first.
class CarouselDepth {
public:
    // The page of section `section` at horizontal offset `offset`, pages `width` wide:
    // d = offset - section x width. Seen head-on, a page pushed back by |d| / 5 under
    // the perspective 1/500 shrinks to 1 / (1 + 0.0004 |d|) about its centre.
    [[nodiscard]] static qreal distance(qreal offset, int section, qreal width) { return offset - section * width; }
    [[nodiscard]] static qreal depth(qreal d) { return qAbs(d) / 5; }
    [[nodiscard]] static qreal scale(qreal d) { return 1 / (1 + 0.0004 * qAbs(d)); }
    [[nodiscard]] static QTransform transform(qreal d);

    // One layout pass with the visible index paths: which is the main page and which
    // the one moving in.
    void update(const QList<ui::IndexPath> &visible);
    [[nodiscard]] std::optional<ui::IndexPath> mainIndexPath() const { return _main; }
    [[nodiscard]] std::optional<ui::IndexPath> movingInIndexPath() const { return _movingIn; }
    // Whether a section's page gets the depth transform at this pass.
    [[nodiscard]] bool isTracked(int section) const;

private:
    std::optional<ui::IndexPath> _main;
    std::optional<ui::IndexPath> _movingIn;
};

} // namespace headlines
