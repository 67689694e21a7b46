#pragma once

#include <QColor>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;

namespace ui {

// What ui::WebView asks of the browser engine. The engine lives in a module of its own
// (Platform/UI/Web/Engine) that the first web view loads, so an app that shows no page
// never maps the engine's libraries.
class WebViewBackend {
public:
    struct Events {
        std::function<void()> loadStarted;
        std::function<void(bool ok)> loadFinished;
        // Once, when the first page has painted (at the latest when its load ends).
        std::function<void()> firstPaint;
    };

    virtual ~WebViewBackend() = default;

    // The engine's widget; the web view keeps it filling itself.
    [[nodiscard]] virtual QWidget *widget() = 0;

    virtual void load(const QUrl &url) = 0;
    virtual void setHtml(const QString &html, const QUrl &baseUrl) = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual QUrl url() const = 0;

    // On the view's own cookie store (the shared one, or its private one).
    virtual void setCookie(const QString &name, const QString &value, const QUrl &url) = 0;
    virtual void deleteCookie(const QString &name, const QUrl &url) = 0;
    virtual void deleteAllCookies() = 0;

    // `callback` may be empty. The backend never calls it after it is deleted.
    virtual void runJavaScript(const QString &script, std::function<void(const QVariant &)> callback) = 0;
    // The view's own colour, shown where no page has painted; a page draws on white.
    virtual void setBackgroundColor(const QColor &color) = 0;
    // The page's own scripts; scripts run through runJavaScript are not affected.
    virtual void setJavaScriptEnabled(bool enabled) = 0;
};

// The module's entry points, looked up by these names.
using CreateWebViewBackend = WebViewBackend *(*)(QWidget *parent, bool privateStore, WebViewBackend::Events events);
using DeleteSharedCookies = void (*)(const QString &name, const QUrl &url);
inline constexpr char kCreateWebViewBackend[] = "qm_createWebViewBackend";
// An empty name deletes every cookie of the shared store.
inline constexpr char kDeleteSharedCookies[] = "qm_deleteSharedCookies";

} // namespace ui
