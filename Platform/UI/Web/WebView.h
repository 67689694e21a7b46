#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/Web/WebRequest.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

class QTimer;

#include <functional>
#include <memory>

namespace ui {

class WebViewBackend;

// A web view: loads addresses and HTML, evaluates scripts, and keeps cookies per host
// in its profile's cookie store.
//
// The app's web screens share one cookie store, so a cookie set through one of them is
// sent by all of them. A view made with Store::Private has its own off-the-record store
// instead, which nothing else sees and which ends with the view. Cookies of both kinds
// live in memory only and last until the process ends (or the private view goes).
//
// The browser engine is a module of its own, loaded when the first web view is made:
// launching maps none of its libraries. A view made when the module cannot be loaded
// stays empty, loads nothing, reports every load as failed and every script as giving
// no result.
//
// The cookie calls hand their work to the browser engine's network thread; a load
// started after them on the main thread sees their effect.
//
// A wheel over the page goes to the page when something under the pointer can scroll
// that way (the page's own scroller, or a box inside it that scrolls); else it goes on up
// to the views around the web view, as any ignored wheel does. The page is asked once for
// each wheel gesture (a touchpad's phases, or wheel events that keep their way until they
// pause), the wheel held meanwhile; Ctrl with the wheel goes to the page as it comes.
class WebView : public QWidget {
    Q_OBJECT
public:
    enum class Store { Shared, Private };

    explicit WebView(QWidget *parent = nullptr, Store store = Store::Shared);
    ~WebView() override;

    // Whether the browser engine's module is loaded (the first web view loads it).
    [[nodiscard]] static bool isEngineLoaded();
    // Removes the shared store's cookies called `name` that a request to `url` would
    // carry; every cookie of the shared store when `name` is empty. Loads nothing: before
    // the first web view there are no cookies.
    static void deleteSharedCookie(const QString &name, const QUrl &url);
    static void deleteAllSharedCookies() { deleteSharedCookie(QString(), QUrl()); }

    // Loads `url`; with setHtml the page's origin, cookies included, is that of `baseUrl`.
    void load(const QUrl &url);
    void setHtml(const QString &html, const QUrl &baseUrl = QUrl());
    // Loads the request's address; a load that runs past its time-out (counted from the
    // load's start) is stopped and ends as failed. request() is the last request loaded (an empty one after load or
    // setHtml).
    void loadRequest(const WebRequest &request);
    [[nodiscard]] WebRequest request() const { return _request; }
    // Whether pages run their own scripts (on by default). Set before a load: a page
    // built on the device from outside text is shown with them off. Scripts given to
    // evaluateJavaScript still run, in a world of their own.
    [[nodiscard]] bool isJavaScriptEnabled() const { return _javaScriptEnabled; }
    void setJavaScriptEnabled(bool enabled);
    void stop();
    [[nodiscard]] QUrl url() const;

    // A host-only cookie for `url`'s host and path ("/" when the path is empty), with no
    // expiry. It replaces a cookie of the same name, host and path. Ignored when `url`
    // has no host or `name` is empty.
    void setCookie(const QString &name, const QString &value, const QUrl &url);
    // Removes the cookies called `name` that a request to `url` would carry.
    void deleteCookie(const QString &name, const QUrl &url);
    void deleteAllCookies();

    // Runs `script` in the page's main world (in a world of its own, on the same document,
    // while the page's scripts are off); `callback` gets its result (numbers,
    // texts, bools, arrays and plain objects), or an invalid QVariant when the script
    // threw or gave something that cannot be carried over. The callback is dropped when
    // the view goes first.
    void evaluateJavaScript(const QString &script, std::function<void(const QVariant &)> callback = {});

    // The view's own colour, shown before the first page paints (and while the browser
    // engine cannot be loaded). The view is opaque: a page that sets no background of its
    // own draws on white over its whole height, as on a phone; the colour never shows
    // through a page. Pages show no scroll bar.
    [[nodiscard]] QColor backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(const QColor &color);

    // Events of the loads of the main frame: one start per load, then one finish with
    // true when the page loaded, false when it failed or was stopped. A failed page leaves
    // the view blank (no error page of the engine's own).
    [[nodiscard]] reactive::Signal<> loadStarts() const { return _loadStarts.signal(); }
    [[nodiscard]] reactive::Signal<bool> loadFinishes() const { return _loadFinishes.signal(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class WheelGate;

    QColor _backgroundColor = Qt::white;
    WebRequest _request;
    bool _javaScriptEnabled = true;
    bool _requestStarted = false;
    QPointer<QTimer> _loadTimer;
    // In the view's colour over the engine's widget until the first page paints.
    QPointer<QWidget> _cover;
    std::unique_ptr<WebViewBackend> _backend;
    reactive::Subject<> _loadStarts;
    reactive::Subject<bool> _loadFinishes;
};

} // namespace ui
