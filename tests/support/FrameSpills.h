#pragma once

#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/View.h"
#include "tests/support/FrameCuts.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

namespace qmtest {

// The twin of framesCutWhatThePhoneShows: what a window draws past a view that the phone
// clips, read from the pixels that view and what it holds paint. The phone clips at a
// scroll view (tables and grids are scroll views, and so is a text view) and at a view
// told to clip; everything else draws past its frame, and framesCutWhatThePhoneShows
// looks for what is cut there.
namespace framespills {

inline bool clipsOnThePhone(const ui::View *view)
{
    return view->clipsToBounds() || qobject_cast<const ui::ScrollView *>(view) || qobject_cast<const ui::TextView *>(view);
}

struct Spill {
    int pixels = 0;
    QRect extent; // window coordinates
};

// What `view` and the views inside it paint outside its bounds, where the window shows it.
inline Spill pixelsPastBounds(ui::View *view)
{
    // Qt paints a widget's children only inside that widget, so whatever the view holds is
    // drawn inside the view's own widget: past its bounds only where the widget reaches
    // past them (its ink outsets).
    QWidget *widget = view;
    const QPoint corner = widget->mapTo(widget->window(), QPoint());
    const QRect bounds = framecuts::boundsInWindow(view).toAlignedRect().translated(-corner);
    if (bounds.contains(QRect(QPoint(), widget->size())))
        return {};
    const QRect shown = framecuts::paintableArea(widget).toAlignedRect().translated(-corner);

    const qreal ratio = widget->devicePixelRatioF();
    QImage image((QSizeF(widget->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

    Spill spill;
    for (int y = shown.top(); y <= shown.bottom(); ++y) {
        for (int x = shown.left(); x <= shown.right(); ++x) {
            if (bounds.contains(x, y))
                continue;
            const QPoint pixel = (QPointF(x, y) * ratio).toPoint();
            if (!image.rect().contains(pixel) || qAlpha(image.pixel(pixel)) == 0)
                continue;
            ++spill.pixels;
            spill.extent |= QRect(x, y, 1, 1);
        }
    }
    spill.extent.translate(corner);
    return spill;
}

} // namespace framespills

// Every view in `window` that clips on the phone and has something drawn past its bounds,
// one line each with the number of pixels. `containers` are views a test knows the phone
// clips although nothing here says so (they are checked whatever they do here).
inline QStringList drawnPastWhatThePhoneClips(QWidget *window, const QList<ui::View *> &containers = {})
{
    using namespace framespills;
    QStringList out;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : std::as_const(widgets)) {
        auto *view = qobject_cast<ui::View *>(widget);
        if (!view || !framecuts::shownWhole(view) || !(clipsOnThePhone(view) || containers.contains(view)))
            continue;
        const Spill spill = pixelsPastBounds(view);
        if (spill.pixels == 0)
            continue;
        const QRectF bounds = framecuts::boundsInWindow(view);
        out.append(QStringLiteral("%1 pixel(s) drawn past %2 (bounds %3,%4 %5x%6), within %7,%8 %9x%10")
                       .arg(spill.pixels)
                       .arg(framecuts::where(view))
                       .arg(bounds.x()).arg(bounds.y()).arg(bounds.width()).arg(bounds.height())
                       .arg(spill.extent.x()).arg(spill.extent.y()).arg(spill.extent.width()).arg(spill.extent.height()));
    }
    return out;
}

} // namespace qmtest
