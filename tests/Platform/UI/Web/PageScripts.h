#pragma once

#include "Platform/UI/Web/WebView.h"

#include <QString>
#include <QTest>
#include <QVariant>

#include <optional>

namespace qmtest {

// What `script` evaluates to on the page `view` shows; nullopt when the answer does not
// come within `timeoutMs`.
inline std::optional<QVariant> evaluateOnPage(ui::WebView &view, const QString &script, int timeoutMs = 10000)
{
    std::optional<QVariant> result;
    view.evaluateJavaScript(script, [&](const QVariant &value) { result = value; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, timeoutMs))
        return std::nullopt;
    return result;
}

} // namespace qmtest
