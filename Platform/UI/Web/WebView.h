#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"

#include <QColor>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWebEngineView>

#include <functional>
#include <memory>

class QWebEngineCookieStore;
class QWebEnginePage;
class QWebEngineProfile;

namespace ui {

// A web view: loads addresses and HTML, evaluates scripts, and keeps cookies per host
// in its profile's cookie store.
//
// The app's web screens share one profile (sharedProfile()), so a cookie set through
// one of them is sent by all of them. A view made with Store::Private has its own
// off-the-record profile instead, which nothing else sees and which ends with the view.
// Cookies of both kinds live in memory only and last until the process ends (or the
// private view goes).
//
// The cookie calls hand their work to the browser engine's network thread; a load
// started after them on the main thread sees their effect.
class WebView : public QWebEngineView {
    Q_OBJECT
public:
    enum class Store { Shared, Private };

    explicit WebView(QWidget *parent = nullptr, Store store = Store::Shared);
    ~WebView() override;

    // The one profile of the app's web screens: off-the-record, made on first use and
    // kept by the browser engine until the application ends.
    [[nodiscard]] static QWebEngineProfile *sharedProfile();

    [[nodiscard]] QWebEngineProfile *profile() const { return _profile; }
    [[nodiscard]] QWebEngineCookieStore *cookieStore() const;

    // Pages load with QWebEngineView's load(url) and setHtml(html, baseUrl); with
    // setHtml the page's origin, cookies included, is that of `baseUrl`.

    // A host-only cookie for `url`'s host and path ("/" when the path is empty), with no
    // expiry. It replaces a cookie of the same name, host and path. Ignored when `url`
    // has no host or `name` is empty.
    void setCookie(const QString &name, const QString &value, const QUrl &url);
    // Removes the cookies called `name` that a request to `url` would carry.
    void deleteCookie(const QString &name, const QUrl &url);
    void deleteAllCookies();

    // Runs `script` in the page's main world; `callback` gets its result (numbers,
    // texts, bools, arrays and plain objects), or an invalid QVariant when the script
    // threw or gave something that cannot be carried over. The callback is dropped when
    // the view goes first.
    void evaluateJavaScript(const QString &script, std::function<void(const QVariant &)> callback = {});

    // Shown where the page draws nothing, and before the first page paints.
    [[nodiscard]] QColor backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(const QColor &color);

    // Events of the loads of the main frame: one start per load, then one finish with
    // true when the page loaded, false when it failed or was stopped.
    [[nodiscard]] rx::Signal<> loadStarts() const { return _loadStarts.signal(); }
    [[nodiscard]] rx::Signal<bool> loadFinishes() const { return _loadFinishes.signal(); }

private:
    QWebEngineProfile *_profile = nullptr;
    QWebEnginePage *_page = nullptr;
    QColor _backgroundColor = Qt::white;
    // Cleared first on destruction: the engine answers pending scripts while the page
    // is being deleted, and those answers must not reach a caller that is going away.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    rx::Subject<> _loadStarts;
    rx::Subject<bool> _loadFinishes;
};

} // namespace ui
