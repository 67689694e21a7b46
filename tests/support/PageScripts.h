#pragma once

#include "Platform/UI/TouchRouter.h"
#include "Platform/UI/Web/WebView.h"
#include "tests/support/Waits.h"

#include <QPoint>
#include <QString>
#include <QTest>
#include <QVariant>

#include <memory>
#include <optional>

namespace qmtest {

// What `script` evaluates to on the page `view` shows; nullopt when the answer does not
// come within `timeoutMs`.
inline std::optional<QVariant> evaluateOnPage(ui::WebView &view, const QString &script,
                                               int timeoutMs = kPageScriptWaitMs)
{
    // Shared with the callback: an answer that comes after the time-out writes into a value
    // that is still there, not into this returned frame.
    const auto result = std::make_shared<std::optional<QVariant>>();
    view.evaluateJavaScript(script, [result](const QVariant &value) { *result = value; });
    if (!QTest::qWaitFor([&] { return result->has_value(); }, timeoutMs))
        return std::nullopt;
    return *result;
}

// Whether a press at `windowPoint` of `window` goes to the page `view` shows: the window's
// router hands it to the engine's widget that takes the page's input (its view's focus proxy,
// which the engine makes for the page's renderer; the web view's cover stands in front of it
// until the page has painted).
inline bool pageTakesInputAt(QWidget *window, const ui::WebView &view, const QPoint &windowPoint)
{
    for (QWidget *w = ui::hitTest(window, windowPoint); w && w != &view; w = w->parentWidget()) {
        QWidget *holder = w->parentWidget();
        if (holder && holder->focusProxy() == w && view.isAncestorOf(w))
            return true;
    }
    return false;
}

} // namespace qmtest
