#include "Platform/UI/Web/WebView.h"

#include <QNetworkCookie>
#include <QPalette>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>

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

bool canHoldCookie(const QString &name, const QUrl &url)
{
    return !name.isEmpty() && url.isValid() && !url.host().isEmpty();
}

} // namespace

WebView::WebView(QWidget *parent, Store store)
    : QWebEngineView(parent)
{
    // A private profile made without a storage name is off-the-record.
    _profile = store == Store::Private ? new QWebEngineProfile(this) : sharedProfile();
    _page = new QWebEnginePage(_profile, this);
    setPage(_page);

    connect(_page, &QWebEnginePage::loadStarted, this, [this] { _loadStarts.sendNext(rx::Unit()); });
    connect(_page, &QWebEnginePage::loadFinished, this, [this](bool ok) { _loadFinishes.sendNext(ok); });
    setBackgroundColor(_backgroundColor);
}

WebView::~WebView()
{
    *_alive = false;
    // The page goes before a private profile: a profile deleted under a live page
    // leaves the engine with a dangling browser context.
    delete _page;
    _page = nullptr;
    if (_profile != sharedProfile())
        delete _profile;
}

QWebEngineProfile *WebView::sharedProfile()
{
    // Off-the-record in Qt 6; the engine deletes it after the last page at shutdown.
    return QWebEngineProfile::defaultProfile();
}

QWebEngineCookieStore *WebView::cookieStore() const
{
    return _profile->cookieStore();
}

void WebView::setCookie(const QString &name, const QString &value, const QUrl &url)
{
    if (!canHoldCookie(name, url))
        return;
    cookieStore()->setCookie(hostCookie(name, value, url), url);
}

void WebView::deleteCookie(const QString &name, const QUrl &url)
{
    if (!canHoldCookie(name, url))
        return;
    cookieStore()->deleteCookie(hostCookie(name, QString(), url), url);
}

void WebView::deleteAllCookies()
{
    cookieStore()->deleteAllCookies();
}

void WebView::evaluateJavaScript(const QString &script, std::function<void(const QVariant &)> callback)
{
    if (!callback) {
        _page->runJavaScript(script);
        return;
    }
    _page->runJavaScript(script, [alive = std::weak_ptr<bool>(_alive),
                                  callback = std::move(callback)](const QVariant &result) {
        const auto flag = alive.lock();
        if (!flag || !*flag)
            return;
        callback(result);
    });
}

void WebView::setBackgroundColor(const QColor &color)
{
    _backgroundColor = color;
    _page->setBackgroundColor(color);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    setAutoFillBackground(color.isValid() && color.alpha() > 0);
}

} // namespace ui
