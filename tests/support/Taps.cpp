#include "tests/support/Taps.h"

#include "Platform/UI/AlertController.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <optional>
#include <qpa/qwindowsysteminterface.h>

namespace qmtest {

namespace {

// Where `widget` takes touches in its window: a view in its bounds, another widget in its rectangle.
QRectF touchAreaInWindow(const QWidget *widget)
{
    const QWidget *window = widget->window();
    if (widget == window)
        return QRectF(QPointF(), QSizeF(window->size()));
    if (const auto *view = qobject_cast<const ui::View *>(widget))
        return view->convertRect(view->bounds(), window);
    return QRectF(QPointF(widget->mapTo(window, QPoint())), QSizeF(widget->size()));
}

// The middle of where `widget` can be touched, in its window's coordinates; none, and a
// failure naming what the test meant `to` do, when the widget is missing, its window is
// not shown or none of it can be touched.
std::optional<QPointF> touchableMiddle(const QWidget *widget, const char *to)
{
    if (!widget) {
        ADD_FAILURE() << "no widget to " << to;
        return std::nullopt;
    }
    if (!inputWindowOf(widget))
        return std::nullopt;
    const QRectF area = touchableAreaInWindow(widget);
    if (area.isEmpty()) {
        ADD_FAILURE() << "nothing of the " << widget->metaObject()->className() << " to " << to
                      << " lies in its window";
        return std::nullopt;
    }
    return area.center();
}

} // namespace

QRectF touchableAreaInWindow(const QWidget *widget)
{
    QRectF area = touchAreaInWindow(widget);
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget())
        area &= touchAreaInWindow(w->parentWidget());
    return area;
}

void tap(const QWidget *widget)
{
    // A point of the window, through the window itself.
    if (const std::optional<QPointF> middle = touchableMiddle(widget, "tap"))
        Finger(widget->window()).tap(*middle);
}

void tapWithoutTurningTheLoop(const QWidget *widget, const QPointF &point)
{
    QWindow *handle = inputWindowOf(widget);
    if (!handle)
        return;
    const QPointF at(windowPointOf(widget, point));
    const QPointF global = handle->mapToGlobal(at);
    // QTest's own call, without its turn of the loop; in its time line, and as far apart
    // from the next tap as its clicks are.
    qt_handleMouseEvent(handle, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {},
                        ++QTest::lastMouseTimestamp);
    qt_handleMouseEvent(handle, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {},
                        ++QTest::lastMouseTimestamp);
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

void tapWithoutTurningTheLoop(const QWidget *widget)
{
    if (const std::optional<QPointF> middle = touchableMiddle(widget, "tap"))
        tapWithoutTurningTheLoop(widget->window(), *middle);
}

bool tapAlertButton(ui::AlertController *alert, const QString &title)
{
    ui::Button *button = alert ? alert->buttonWithTitle(title) : nullptr;
    if (!button || !button->isEnabled() || !alert->presentingViewController())
        return false;
    tap(button);
    return true;
}

bool tapRow(ui::TableView *table, const ui::IndexPath &indexPath)
{
    if (!table) {
        ADD_FAILURE() << "no table to tap a row of";
        return false;
    }
    table->scrollToRowAtIndexPath(indexPath, ui::TableView::ScrollPosition::None, false);
    table->layoutIfNeeded();
    const ui::TableViewCell *cell = table->cellForRowAtIndexPath(indexPath);
    if (!cell)
        return false;
    // A section's header pinned at the table's top lies over the rows that pass under it
    // and takes their touches: a user pulls the row out from under it first.
    if (const ui::View *header = table->headerViewForSection(indexPath.section)) {
        const QRectF headerArea = touchAreaInWindow(header);
        const QRectF cellArea = touchAreaInWindow(cell);
        const qreal hidden = headerArea.bottom() - cellArea.top();
        if (header->isVisible() && headerArea.top() <= cellArea.top() && hidden > 0) {
            const QPointF offset = table->contentOffset();
            table->setContentOffset(QPointF(offset.x(), std::max(table->minimumContentOffset().y(), offset.y() - hidden)));
            table->layoutIfNeeded();
            cell = table->cellForRowAtIndexPath(indexPath);
            if (!cell)
                return false;
        }
    }
    tap(cell);
    return true;
}

namespace {

void sendWheel(const QWidget *root, const QPointF &point, const QPoint &angleDelta, Qt::KeyboardModifiers modifiers,
               ulong timestamp = 0)
{
    QWindow *handle = inputWindowOf(root);
    if (!handle)
        return;
    const QPoint local = windowPointOf(root, point);
    // After QTest's mouse events, in their time line.
    if (timestamp == 0)
        timestamp = ulong(++QTest::lastMouseTimestamp);
    QWindowSystemInterface::handleWheelEvent(handle, timestamp, QPointF(local), handle->mapToGlobal(QPointF(local)), QPoint(),
                                             angleDelta, modifiers);
    // Delivered now, as QTest delivers its mouse events, and what it started runs.
    QWindowSystemInterface::flushWindowSystemEvents();
    QCoreApplication::processEvents();
}

} // namespace

void wheelAt(const QWidget *root, const QPointF &point, int notches, Qt::KeyboardModifiers modifiers)
{
    sendWheel(root, point, QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), modifiers);
}

void sidewaysWheelAt(const QWidget *root, const QPointF &point, int notches)
{
    sendWheel(root, point, QPoint(notches * QWheelEvent::DefaultDeltasPerStep, 0), {});
}

void doubleClickAt(const QWidget *root, const QPointF &point)
{
    const QPointer<QWindow> handle = inputWindowOf(root);
    if (!handle)
        return;
    // Where the first click lands; the second comes at the same place, whatever the first
    // changed under it.
    const QPointF at(windowPointOf(root, point));
    const QPointF global = handle->mapToGlobal(at);
    const auto send = [&](Qt::MouseButtons buttons, QEvent::Type type) {
        if (!handle)
            return;
        // In QTest's time line, a millisecond apart: well within the double-click interval.
        qt_handleMouseEvent(handle, at, global, buttons, Qt::LeftButton, type, {}, ++QTest::lastMouseTimestamp);
        QCoreApplication::processEvents();
    };
    send(Qt::LeftButton, QEvent::MouseButtonPress);
    send(Qt::NoButton, QEvent::MouseButtonRelease);
    send(Qt::LeftButton, QEvent::MouseButtonPress);
    send(Qt::NoButton, QEvent::MouseButtonRelease);
    // The next click is a click of its own.
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

void doubleClick(const QWidget *widget)
{
    if (const std::optional<QPointF> middle = touchableMiddle(widget, "double-click"))
        doubleClickAt(widget->window(), *middle);
}

bool tapTakenBy(ui::Button *button)
{
    if (!button) {
        ADD_FAILURE() << "no button to tap";
        return false;
    }
    int taken = 0;
    reactive::Disposable counting = button->clicks().subscribe([&](const reactive::Unit &) { ++taken; });
    tap(button);
    counting.dispose();
    return taken == 1;
}

void wheelStrokeAt(const QWidget *root, const QPointF &point, const QList<QPoint> &angleDeltas, int msApart)
{
    constexpr int kPauseMs = 1000;
    QTest::lastMouseTimestamp += kPauseMs - msApart;
    for (const QPoint &delta : angleDeltas) {
        QTest::lastMouseTimestamp += msApart;
        sendWheel(root, point, delta, {}, ulong(QTest::lastMouseTimestamp));
    }
}

} // namespace qmtest
