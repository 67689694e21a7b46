#include "Platform/UI/Web/Engine/EngineWebView.h"

#include <QNetworkCookie>
#include <QPalette>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QQuickWindow>
#include <QWebEngineSettings>

#include <utility>

namespace QtWebEngineCore {
// Qt WebEngine's own set-up of the shared GL context that its pages render through
// (exported by the engine, declared in no public header). Linking the engine runs it
// when the application is made; this module is loaded later, so the first view runs it.
void initialize();
} // namespace QtWebEngineCore

namespace ui {
namespace {

// No domain attribute: the engine then binds the cookie to the origin's host alone,
// where a domain attribute would also send it to every subdomain.
QNetworkCookie hostCookie(const QString &name, const QString &value, const QUrl &url)
{
    QNetworkCookie cookie(name.toUtf8(), value.toUtf8());
    cookie.setPath(url.path().isEmpty() ? QStringLiteral("/") : url.path());
    return cookie;
}

} // namespace

EngineWebView::EngineWebView(QWidget *parent, bool privateStore, Events events)
    : QWebEngineView(parent)
{
    // A private profile made without a storage name is off-the-record.
    _profile = privateStore ? new QWebEngineProfile(this) : sharedProfile();
    _page = new QWebEnginePage(_profile, this);
    // Opaque, as a phone's web view is: a page that sets no background of its own draws
    // on white, whatever colour the view shows around it.
    _page->setBackgroundColor(Qt::white);
    // A phone shows no scroll bar beside a page; the engine's desktop bar would also sit
    // under the buttons that screens lay over the page's right edge.
    _page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    // A phone's web view has no error page: a page that fails (a host that cannot be
    // reached, an error answered with nothing to show) leaves the view blank, not the
    // engine's desktop page with its address and a Reload button. The load still ends
    // as failed.
    _page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    setPage(_page);

    if (events.loadStarted)
        connect(_page, &QWebEnginePage::loadStarted, this, std::move(events.loadStarted));
    if (events.loadFinished)
        connect(_page, &QWebEnginePage::loadFinished, this, std::move(events.loadFinished));
    if (events.firstPaint) {
        // The engine tells the size of a page's contents from the first frame it shows of
        // it; a load that ends without one (nothing to lay out) ends the wait too.
        auto painted = std::make_shared<std::function<void()>>(std::move(events.firstPaint));
        const auto once = [painted] {
            if (const std::function<void()> call = std::exchange(*painted, nullptr))
                call();
        };
        connect(_page, &QWebEnginePage::contentsSizeChanged, this, once);
        connect(_page, &QWebEnginePage::loadFinished, this, once);
    }
}

EngineWebView::~EngineWebView()
{
    *_alive = false;
    // The page goes before a private profile: a profile deleted under a live page
    // leaves the engine with a dangling browser context.
    delete _page;
    _page = nullptr;
    if (_profile != sharedProfile())
        delete _profile;
}

QWebEngineProfile *EngineWebView::sharedProfile()
{
    // Off-the-record in Qt 6; the engine deletes it after the last page at shutdown.
    return QWebEngineProfile::defaultProfile();
}

void EngineWebView::setCookie(const QString &name, const QString &value, const QUrl &url)
{
    _profile->cookieStore()->setCookie(hostCookie(name, value, url), url);
}

void EngineWebView::deleteCookie(const QString &name, const QUrl &url)
{
    _profile->cookieStore()->deleteCookie(hostCookie(name, QString(), url), url);
}

void EngineWebView::deleteAllCookies()
{
    _profile->cookieStore()->deleteAllCookies();
}

void EngineWebView::runJavaScript(const QString &script, std::function<void(const QVariant &)> callback)
{
    // With the page's own scripts off the main world runs nothing; the app's scripts then
    // run in a world of their own, which sees the same document.
    const quint32 world = _page->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled)
        ? quint32(QWebEngineScript::MainWorld)
        : quint32(QWebEngineScript::ApplicationWorld);
    if (!callback) {
        _page->runJavaScript(script, world);
        return;
    }
    _page->runJavaScript(script, world, [alive = std::weak_ptr<bool>(_alive),
                                  callback = std::move(callback)](const QVariant &result) {
        const auto flag = alive.lock();
        if (!flag || !*flag)
            return;
        callback(result);
    });
}

void EngineWebView::setBackgroundColor(const QColor &color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    setAutoFillBackground(color.isValid() && color.alpha() > 0);
}

void EngineWebView::setJavaScriptEnabled(bool enabled)
{
    _page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

} // namespace ui

// The entry points that ui::WebView looks up when it loads this module.
extern "C" Q_DECL_EXPORT ui::WebViewBackend *qm_createWebViewBackend(QWidget *parent, bool privateStore,
                                                                    ui::WebViewBackend::Events events)
{
    static const bool initialized = [] {
        // Loaded after the application was made, the engine runs with its GPU use off and
        // draws its pages in software. Qt Quick, which puts them in the view, then draws in
        // software too: an OpenGL renderer would only copy the same pixels, and with a
        // software OpenGL (no GPU, a remote display) it costs some 45 MB of resident memory.
        // The engine still needs its shared context to exist.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QtWebEngineCore::initialize();
        return true;
    }();
    Q_UNUSED(initialized);
    return new ui::EngineWebView(parent, privateStore, std::move(events));
}

// Only ever called after a view was made (ui::WebView checks).
extern "C" Q_DECL_EXPORT void qm_deleteSharedCookies(const QString &name, const QUrl &url)
{
    QWebEngineCookieStore *store = ui::EngineWebView::sharedProfile()->cookieStore();
    if (name.isEmpty())
        store->deleteAllCookies();
    else
        store->deleteCookie(ui::hostCookie(name, QString(), url), url);
}
