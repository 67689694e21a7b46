#pragma once

#include <QString>

#include <functional>

namespace ui {
class WebView;
}

namespace core::baseui {

// Keyword highlighting in a loaded page, through the app's script "HighLightKeyword".

// Wraps every occurrence of `keyword` in the page's text in a highlight and hands the
// number of occurrences to `completion` (0 when the page could not run the script).
// The keyword reaches the page as a quoted script string, never as code.
void highlightAllOccurrencesOfString(ui::WebView *webView, const QString &keyword,
                                    std::function<void(int)> completion = {});
// Takes every highlight out of the page again.
void removeAllHighlights(ui::WebView *webView);

// `text` as a script string literal, quotes included.
[[nodiscard]] QString javaScriptStringLiteral(const QString &text);

} // namespace core::baseui
