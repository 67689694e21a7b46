#pragma once

#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

#include <QColor>
#include <QRectF>

namespace research {

// A label of the research rows and cards: at `frame` in `parent`, its text in `color` and
// in the system font of `size`.
inline ui::Label *makeLabel(ui::View *parent, const QRectF &frame, const QColor &color, qreal size,
                            Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *label = new ui::Label(parent);
    label->setFrame(frame);
    label->setTextColor(color);
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextAlignment(alignment);
    return label;
}

} // namespace research
