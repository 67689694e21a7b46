#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TouchRouter.h"
#include "Platform/UI/TouchTracker.h"
#include "Platform/UI/View.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace qmtest {

// Where a touch lands, as the phone decides it and as the windows' router sends a press,
// and a check of every control on show that the two agree.
namespace hittests {

// Hidden, faded out (below the alpha that takes touches) or with interaction off: the
// phone's hit test passes over it and everything inside it.
inline bool takesTouches(const QWidget *widget)
{
    return widget->isVisible() && !widget->testAttribute(Qt::WA_TransparentForMouseEvents);
}

// Where `widget` takes touches in `window`: a view in its bounds, whatever it draws past
// them; a widget of Qt's own in its rectangle (and its mask: see holdsPoint).
inline QRectF touchAreaInWindow(const QWidget *widget, const QWidget *window)
{
    if (widget == window)
        return QRectF(QPointF(), QSizeF(window->size()));
    if (const auto *view = qobject_cast<const ui::View *>(widget))
        return view->convertRect(QRectF(view->rect()), window);
    return QRectF(QRect(widget->mapTo(window, QPoint()), widget->size()));
}

// Half open, as the phone counts a point on a rectangle's far edges as outside it.
inline bool holds(const QRectF &area, const QPointF &point)
{
    return point.x() >= area.left() && point.x() < area.right() && point.y() >= area.top() && point.y() < area.bottom();
}

// Whether `widget` takes a touch at `windowPoint`: a widget of Qt's own with a mask only
// inside it.
inline bool holdsPoint(const QWidget *widget, const QPointF &windowPoint, const QWidget *window)
{
    const QRectF area = touchAreaInWindow(widget, window);
    if (!holds(area, windowPoint))
        return false;
    if (qobject_cast<const ui::View *>(widget) || widget->mask().isEmpty())
        return true;
    return widget->mask().contains((windowPoint - area.topLeft()).toPoint());
}

inline QWidget *deepestAt(QWidget *parent, const QPointF &windowPoint, const QWidget *window)
{
    const QList<QWidget *> children = parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QWidget *child = *it;
        if (child->isWindow() || !takesTouches(child) || !holdsPoint(child, windowPoint, window))
            continue;
        QWidget *deeper = deepestAt(child, windowPoint, window);
        return deeper ? deeper : child;
    }
    return nullptr;
}

inline ui::View *viewAtOrAbove(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (auto *view = qobject_cast<ui::View *>(w))
            return view;
    }
    return nullptr;
}

// A view as a failure names it: its class, and the text it shows if any.
inline QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    QString text;
    if (const auto *button = qobject_cast<const ui::Button *>(widget))
        text = button->currentTitle();
    if (text.isEmpty()) {
        for (const ui::Label *label : widget->findChildren<const ui::Label *>(Qt::FindDirectChildrenOnly)) {
            if (label->isVisible() && !label->text().trimmed().isEmpty()) {
                text = label->text();
                break;
            }
        }
    }
    if (const auto *label = qobject_cast<const ui::Label *>(widget))
        text = label->text();
    const QString name = QString::fromLatin1(widget->metaObject()->className());
    return text.isEmpty() ? name : QStringLiteral("%1 \"%2\"").arg(name, text.left(20));
}

// A control on show: where it takes touches in the window, and its name for a failure.
struct Control {
    const QWidget *owner;
    QRectF area;
    QString name;
};

// Shown where its frame says: not faded out, not turned or scaled (a transform moves the
// drawing, not the touches).
inline bool shownAsPlaced(const QWidget *widget)
{
    if (!widget->isVisible())
        return false;
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (const auto *view = qobject_cast<const ui::View *>(w);
            view && (view->alpha() < 0.01 || !view->transform().isIdentity()))
            return false;
    }
    return true;
}

// The part of the window where the phone lets `widget` take touches: inside its
// ancestors' bounds (a touch outside a view never reaches its subviews) and the window.
inline QRectF reachableArea(const QWidget *widget, const QWidget *window)
{
    QRectF area = touchAreaInWindow(window, window);
    for (const QWidget *w = widget; w && w != window; w = w->parentWidget())
        area &= touchAreaInWindow(w, window);
    return area;
}

// Buttons (keys and bar items among them), cells, segments and tab bar items on show.
inline QList<Control> controlsOnShow(QWidget *window)
{
    QList<Control> out;
    for (ui::View *view : window->findChildren<ui::View *>()) {
        if (view->window() != window || !shownAsPlaced(view))
            continue;
        if (auto *bar = qobject_cast<ui::TabBar *>(view)) {
            for (int i = 0; i < bar->count(); ++i)
                out.append({bar, bar->convertRect(bar->itemRect(i), window),
                            QStringLiteral("tab bar item %1").arg(i)});
            continue;
        }
        // A segment of the app's segmented bars is a view of its own class, not a button.
        if (qobject_cast<ui::Button *>(view) || qobject_cast<ui::TableViewCell *>(view)
            || qobject_cast<ui::CollectionViewCell *>(view) || view->inherits("component::SegmentButton"))
            out.append({view, touchAreaInWindow(view, window), describe(view)});
    }
    return out;
}

// Points a finger puts on `area`: its centre and 1 px inside each edge, in whole pixels.
inline QList<QPoint> fingerPoints(const QRectF &area)
{
    const int left = int(std::ceil(area.left() + 1));
    const int right = int(std::floor(area.right() - 1));
    const int top = int(std::ceil(area.top() + 1));
    const int bottom = int(std::floor(area.bottom() - 1));
    if (right < left || bottom < top)
        return {};
    const int x = int(std::floor(area.center().x()));
    const int y = int(std::floor(area.center().y()));
    QList<QPoint> points{{x, y}, {left, y}, {right, y}, {x, top}, {x, bottom}};
    points.removeIf([&](const QPoint &p) { return !holds(area, p); });
    return points;
}

// What a view that follows the finger itself (a keyboard, a chart) reads of a finger put
// down at `windowPoint` and held there: the press, then a tremble of a pixel, after
// whatever the press changed (a key's pop-up reaching past the keyboard). The finger then
// slides far off the window, which the view takes as a cancelled touch: nothing is typed
// or picked. Empty when each read the point where the phone's view has it; else the
// failure's text.
inline QString heldFingerMisread(QWidget *window, ui::View *target, ui::TouchTracker *tracker, const QPoint &windowPoint)
{
    const QPointF corner = target->convertRect(QRectF(), window).topLeft();
    // A finger held down trembles: the window hears of no move that does not move.
    const QPoint trembled = windowPoint + QPoint(windowPoint.x() > corner.x() + 1 ? -1 : 1, 0);
    const QList<QPointF> expected{QPointF(windowPoint) - corner, QPointF(trembled) - corner};
    QList<ui::Touch> seen;
    const reactive::Disposable watching = tracker->touches().subscribe([&](const ui::Touch &touch) { seen.append(touch); });
    QWindow *handle = window->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, windowPoint);
    QTest::mouseMove(handle, trembled);
    constexpr int kFarOff = -100000;
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(kFarOff, kFarOff));
    watching.dispose();
    QStringList misread;
    // The press and the tremble; what follows is the slide off the window.
    for (qsizetype i = 0; i < qMin<qsizetype>(seen.size(), 2); ++i) {
        const ui::Touch &touch = seen.at(i);
        const QPointF off = touch.point - expected.at(i);
        if (std::abs(off.x()) > 0.5 || std::abs(off.y()) > 0.5)
            misread.append(QStringLiteral("%1 read at %2,%3")
                               .arg(touch.phase == ui::Touch::Phase::Began ? QStringLiteral("pressed") : QStringLiteral("held"))
                               .arg(touch.point.x()).arg(touch.point.y()));
    }
    if (seen.size() < 2)
        misread.append(QStringLiteral("%1 touch(es) seen of the press and the move").arg(seen.size()));
    if (misread.isEmpty())
        return {};
    return QStringLiteral("%1 takes it at %2,%3 but %4")
        .arg(describe(target)).arg(expected.first().x()).arg(expected.first().y()).arg(misread.join(QStringLiteral(", ")));
}

inline bool insideScrollView(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *w = widget->parentWidget(); w && w != window; w = w->parentWidget()) {
        if (qobject_cast<const ui::ScrollView *>(w))
            return true;
    }
    return false;
}

} // namespace hittests

// The phone's hit test: the deepest shown, interaction-enabled view whose bounds hold
// `windowPoint`, children taken top-most first, a point outside a view reaching none of
// its subviews; a widget of Qt's own (a web page, an editor) by its rectangle and mask,
// standing for the view that holds it. Null outside the window.
inline ui::View *viewAtWindowPoint(QWidget *window, const QPointF &windowPoint)
{
    if (!hittests::holds(hittests::touchAreaInWindow(window, window), windowPoint))
        return nullptr;
    QWidget *hit = hittests::deepestAt(window, windowPoint, window);
    return hittests::viewAtOrAbove(hit ? hit : window);
}

// The view a press at `windowPoint` is routed to: the widget the window's router hits,
// or the view that holds it (a web page, an editor).
inline ui::View *routedViewAtWindowPoint(QWidget *window, const QPointF &windowPoint)
{
    QWidget *hit = ui::hitTest(window, windowPoint);
    return hit ? hittests::viewAtOrAbove(hit) : nullptr;
}

// Every control on show in `window` (buttons, keys, cells, segments, tab and bar items)
// with a point inside it, where the phone can touch it (the centre, 1 px inside each
// edge), that a press through the window does not deliver to the view the phone's hit
// test gives it: one line per control. It presses nothing, but where a view follows the
// touches itself (a keyboard under its keys): there a finger goes down, trembles and
// slides off the window (heldFingerMisread), and the view must read it where it is.
inline QStringList touchesMissingTheirControls(QWidget *window)
{
    using namespace hittests;
    QStringList out;
    for (const Control &control : controlsOnShow(window)) {
        const QRectF reachable = control.area & reachableArea(control.owner, window);
        QStringList wrong;
        for (const QPoint &point : fingerPoints(control.area)) {
            if (!holds(reachable, point))
                continue;
            ui::View *phone = viewAtWindowPoint(window, point);
            ui::View *routed = routedViewAtWindowPoint(window, point);
            if (phone != routed) {
                wrong.append(QStringLiteral("at %1,%2 %3 instead of %4")
                                 .arg(point.x()).arg(point.y()).arg(describe(routed), describe(phone)));
                continue;
            }
            // A view following the finger itself must also read where the finger is while it
            // stays down. Not inside a scroll view: the finger's slide off the window would scroll it.
            auto *tracker = phone ? phone->findChild<ui::TouchTracker *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
            if (tracker && !insideScrollView(phone, window)) {
                if (const QString misread = heldFingerMisread(window, phone, tracker, point); !misread.isEmpty())
                    wrong.append(QStringLiteral("at %1,%2 %3").arg(point.x()).arg(point.y()).arg(misread));
            }
        }
        // The first point tells what goes wrong; the count, how much of the control.
        if (!wrong.isEmpty())
            out.append(QStringLiteral("%1 (%2,%3 %4x%5), %6 of its points: %7")
                           .arg(control.name)
                           .arg(control.area.x()).arg(control.area.y()).arg(control.area.width()).arg(control.area.height())
                           .arg(wrong.size())
                           .arg(wrong.first()));
    }
    out.removeDuplicates();
    return out;
}

} // namespace qmtest
