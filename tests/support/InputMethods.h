#pragma once

#include "Platform/UI/View.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QObject>
#include <QRectF>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace qmtest {

// Where the platform's input context puts an input method's candidate list: it is told by
// QInputMethod::cursorRectangleChanged and then reads QInputMethod::cursorRectangle(), the
// focus object's Qt::ImCursorRectangle mapped by the input item's transform into the
// window. A rectangle without width or height reads as none, and the list stands elsewhere.
class InputMethodCaret : public QObject {
public:
    InputMethodCaret()
    {
        connect(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged, this,
                [this] { _told = QGuiApplication::inputMethod()->cursorRectangle(); });
    }

    // What the platform read the last time it was told the caret moved.
    [[nodiscard]] QRectF lastTold() const { return _told; }

    // What the platform reads when it asks now.
    [[nodiscard]] static QRectF read()
    {
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
        return QGuiApplication::inputMethod()->cursorRectangle();
    }

private:
    QRectF _told;
};

// A rectangle for a failure's message.
inline std::string describe(const QRectF &rect)
{
    return QStringLiteral("(%1,%2 %3x%4)")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .toStdString();
}

// A rectangle of `widget` (a view's bounds, any other widget's rectangle) in its window.
inline QRectF rectInWindow(const QWidget *widget, const QRectF &rect)
{
    const auto *view = qobject_cast<const ui::View *>(widget);
    const QPointF topLeft = view ? view->convertPoint(rect.topLeft(), view->window())
                                 : QPointF(widget->mapTo(widget->window(), QPoint(0, 0))) + rect.topLeft();
    return {topLeft, rect.size()};
}

// What the focus object answers the platform's input context that asks whether it takes
// input methods (Qt::ImEnabled); false without a focus object.
inline bool focusTakesInputMethods()
{
    QObject *focus = QGuiApplication::focusObject();
    if (!focus)
        return false;
    QInputMethodQueryEvent takes(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &takes);
    return takes.value(Qt::ImEnabled).toBool();
}

// Sends `event` as the platform's input context does: to the focus object, once it has
// answered that it takes input methods. False, and a failure, when nothing would get it.
inline bool sendAsInputMethod(QInputMethodEvent &event)
{
    QObject *focus = QGuiApplication::focusObject();
    if (!focus) {
        ADD_FAILURE() << "no focus object for the input method";
        return false;
    }
    if (!focusTakesInputMethods()) {
        ADD_FAILURE() << "the focus object does not take input methods";
        return false;
    }
    QCoreApplication::sendEvent(focus, &event);
    return true;
}

// Sends `event` to the focus object whatever it answered, as an input context that composed
// before the focus moved (or one that asks nothing) does. False, and a failure, without one.
inline bool sendToFocusObjectRegardless(QInputMethodEvent &event)
{
    QObject *focus = QGuiApplication::focusObject();
    if (!focus) {
        ADD_FAILURE() << "no focus object for the input method";
        return false;
    }
    QCoreApplication::sendEvent(focus, &event);
    return true;
}

// The columns of `widget`'s rectangle where its window shows pixels of `colour` (over what
// really lies behind, so the edges of other colours blend as on screen), left and right
// inclusive; an empty span when there are none.
struct InkSpan {
    int left = 0;
    int right = -1;
    [[nodiscard]] int width() const { return right - left + 1; }
};
inline InkSpan inkOf(const QWidget *widget, const QColor &colour)
{
    constexpr int kNear = 40; // of the three channels' differences together: anti-aliasing stays out
    QWidget *window = widget->window();
    const QImage shown = window->grab(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size())).toImage();
    InkSpan span{shown.width(), -1};
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            if (c.alpha() > 200
                && qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue())
                    < kNear) {
                span.left = std::min(span.left, x);
                span.right = std::max(span.right, x);
            }
        }
    }
    return span.right < 0 ? InkSpan{} : span;
}

} // namespace qmtest
