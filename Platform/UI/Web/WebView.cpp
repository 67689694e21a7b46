/*
 * Wraps a browser engine that lives in a separately loaded module. The first view to need the
 * engine probes candidate paths, resolves the module's two entry points and keeps them for the
 * process. Each view then asks the module for a backend widget that fills it. Without the module,
 * loads by address report a start and then a failure, scripts answer with an empty QVariant, and
 * cookie calls do nothing. Engine load events reach closures that drive the per-request time-out
 * timer and feed loadStarts and loadFinishes.
 */
#include "Platform/UI/Web/WebView.h"

#include "Platform/UI/Web/WebViewBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>
#include <QPalette>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace ui {
namespace {

Q_LOGGING_CATEGORY(lcWebView, "qm.ui.web")

// The browser engine's module: loaded once, on the first web view, and kept.
struct EngineModule {
    CreateWebViewBackend create = nullptr;
    DeleteSharedCookies deleteSharedCookies = nullptr;
};

EngineModule *&loadedModule()
{
    // A function-local static, so isEngineLoaded and deleteSharedCookie can read it without
    // triggering a load.
    static EngineModule *module = nullptr;
    return module;
}

// Next to the program first, then where the build put it.
QStringList moduleCandidates()
{
    QStringList candidates;
    // Only the file name of the build-time path is used for the first candidate. For example, a
    // build path ending in lib/engine.so is tried first as applicationDir/engine.so, then in full.
    const QString name = QFileInfo(QStringLiteral(QM_WEBENGINE_MODULE)).fileName();
    // applicationDirPath needs an application object; without one, only the build path is tried.
    if (QCoreApplication::instance())
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(name);
    candidates << QStringLiteral(QM_WEBENGINE_MODULE);
    return candidates;
}

bool &engineAllowed()
{
    static bool allowed = true;
    return allowed;
}

const EngineModule *engineModule()
{
    static bool tried = false;
    // Disallowing blocks only a load not yet made: a loaded module is still returned. Because this
    // check comes before the search is marked as tried, allowing the engine later still permits a
    // search.
    if (!engineAllowed() && !loadedModule())
        return nullptr;
    // A search that failed is never repeated, even if the module appears later.
    if (tried)
        return loadedModule();
    tried = true;
    for (const QString &path : moduleCandidates()) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary library(path);
        const auto create = reinterpret_cast<CreateWebViewBackend>(library.resolve(kCreateWebViewBackend));
        const auto remove = reinterpret_cast<DeleteSharedCookies>(library.resolve(kDeleteSharedCookies));
        // Both entry points must resolve; otherwise the next candidate is tried.
        if (create && remove) {
            // Never unloaded: the engine's threads outlive every view.
            loadedModule() = new EngineModule{create, remove};
            return loadedModule();
        }
        qCWarning(lcWebView) << "web engine module unusable:" << library.errorString();
    }
    qCWarning(lcWebView) << "web engine module not found; web views stay empty";
    return nullptr;
}

bool canHoldCookie(const QString &name, const QUrl &url)
{
    return !name.isEmpty() && url.isValid() && !url.host().isEmpty();
}

} // namespace

WebView::WebView(QWidget *parent, Store store)
    : QWidget(parent)
{
    if (const EngineModule *module = engineModule()) {
        WebViewBackend::Events events;
        events.loadStarted = [this] {
            // The time-out counts from the start of the request's load: the first view
            // spends a while setting the engine up before anything starts.
            if (!_requestStarted && _loadTimer && _request.url.isValid())
                _loadTimer->start();
            // Set on every start, so that from then on a finish stops this request's timer.
            _requestStarted = true;
            _loadStarts.sendNext(rx::Unit());
        };
        events.loadFinished = [this](bool ok) {
            // The end of a load started before the request (one it replaced) leaves its timer running.
            if (_requestStarted && _loadTimer)
                _loadTimer->stop();
            _loadFinishes.sendNext(ok);
        };
        // The backend is made with this view as parent and is sized to it here and on every
        // resize.
        _backend.reset(module->create(this, store == Store::Private, std::move(events)));
        _backend->widget()->setGeometry(rect());
    }
    setBackgroundColor(_backgroundColor);
}

// The backend goes first, while this view is still whole: the engine reports the end of
// a load in progress as the page is deleted.
WebView::~WebView()
{
    _backend.reset();
}

bool WebView::isEngineLoaded()
{
    return loadedModule() != nullptr;
}

void WebView::setEngineAllowed(bool allowed)
{
    engineAllowed() = allowed;
}

void WebView::deleteSharedCookie(const QString &name, const QUrl &url)
{
    // An empty name means every shared cookie, so only a non-empty name needs a host. Nothing
    // happens before the module is loaded.
    if (!isEngineLoaded() || (!name.isEmpty() && !canHoldCookie(name, url)))
        return;
    loadedModule()->deleteSharedCookies(name, url);
}

void WebView::load(const QUrl &url)
{
    // A plain load forgets any earlier request and cancels its time-out.
    _request = WebRequest();
    if (_loadTimer)
        _loadTimer->stop();
    if (_backend) {
        _backend->load(url);
        return;
    }
    // Without an engine, the same start and failure pair as a real failed load is sent at once.
    _loadStarts.sendNext(rx::Unit());
    _loadFinishes.sendNext(false);
}

void WebView::setHtml(const QString &html, const QUrl &baseUrl)
{
    _request = WebRequest();
    if (_loadTimer)
        _loadTimer->stop();
    if (_backend)
        _backend->setHtml(html, baseUrl);
}

void WebView::loadRequest(const WebRequest &request)
{
    // Cleared before load() so that a start reported during load() is seen below. load() resets
    // _request, which is set to the new request afterwards.
    _requestStarted = false;
    load(request.url);
    _request = request;
    if (!_backend)
        return;
    if (!_loadTimer) {
        _loadTimer = new QTimer(this);
        _loadTimer->setSingleShot(true);
        connect(_loadTimer, &QTimer::timeout, this, [this] { stop(); });
    }
    // Seconds become milliseconds clamped to the int range. For example, 60 becomes 60000, a
    // negative value becomes 0, and a huge one caps near 24.8 days.
    const double ms = std::clamp(request.timeoutInterval * 1000.0, 0.0, double(std::numeric_limits<int>::max()));
    _loadTimer->stop();
    _loadTimer->setInterval(int(ms));
    // A start reported while load() ran belongs to this request.
    if (_requestStarted)
        _loadTimer->start();
}

void WebView::setJavaScriptEnabled(bool enabled)
{
    _javaScriptEnabled = enabled;
    if (_backend)
        _backend->setJavaScriptEnabled(enabled);
}

void WebView::stop()
{
    if (_backend)
        _backend->stop();
}

QUrl WebView::url() const
{
    return _backend ? _backend->url() : QUrl();
}

void WebView::setCookie(const QString &name, const QString &value, const QUrl &url)
{
    if (_backend && canHoldCookie(name, url))
        _backend->setCookie(name, value, url);
}

void WebView::deleteCookie(const QString &name, const QUrl &url)
{
    if (_backend && canHoldCookie(name, url))
        _backend->deleteCookie(name, url);
}

void WebView::deleteAllCookies()
{
    if (_backend)
        _backend->deleteAllCookies();
}

void WebView::evaluateJavaScript(const QString &script, std::function<void(const QVariant &)> callback)
{
    // Without an engine, the callback still runs at once with an invalid QVariant.
    if (_backend)
        _backend->runJavaScript(script, std::move(callback));
    else if (callback)
        callback(QVariant());
}

void WebView::setBackgroundColor(const QColor &color)
{
    _backgroundColor = color;
    if (_backend)
        _backend->setBackgroundColor(color);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    // Auto-fill is off for an invalid or fully transparent colour.
    setAutoFillBackground(color.isValid() && color.alpha() > 0);
}

void WebView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the engine's widget covering the whole view.
    if (_backend)
        _backend->widget()->setGeometry(rect());
}

} // namespace ui
