#pragma once

#include <QUrl>

namespace ui {

// A page request for ui::WebView::loadRequest: the address, where its data may come
// from, and how long its load may take.
struct WebRequest {
    enum class CachePolicy {
        // The engine's HTTP cache as the server's headers allow.
        UseProtocolCachePolicy,
        // Cached data when the engine holds some, else a load: served by the engine's own
        // HTTP cache, which answers from what it holds.
        ReturnCacheDataElseLoad,
    };

    QUrl url;
    CachePolicy cachePolicy = CachePolicy::UseProtocolCachePolicy;
    // Seconds; a load still running after them is stopped (and reported as failed).
    double timeoutInterval = 60;
};

} // namespace ui
