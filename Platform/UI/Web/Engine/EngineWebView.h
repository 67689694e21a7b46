#pragma once

#include "Platform/UI/Web/WebViewBackend.h"

#include <QWebEngineView>

#include <memory>

class QWebEngineCookieStore;
class QWebEnginePage;
class QWebEngineProfile;

namespace ui {

// The browser engine's side of ui::WebView: a QWebEngineView on the shared profile or
// on an off-the-record profile of its own. Lives in the module that the first web view
// loads.
class EngineWebView : public QWebEngineView, public WebViewBackend {
    Q_OBJECT
public:
    EngineWebView(QWidget *parent, bool privateStore, Events events);
    ~EngineWebView() override;

    // The one profile of the app's web screens: off-the-record, made on first use and
    // kept by the browser engine until the application ends.
    [[nodiscard]] static QWebEngineProfile *sharedProfile();

    QWidget *widget() override { return this; }
    void load(const QUrl &url) override { QWebEngineView::load(url); }
    void setHtml(const QString &html, const QUrl &baseUrl) override { QWebEngineView::setHtml(html, baseUrl); }
    void stop() override { QWebEngineView::stop(); }
    [[nodiscard]] QUrl url() const override { return QWebEngineView::url(); }

    void setCookie(const QString &name, const QString &value, const QUrl &url) override;
    void deleteCookie(const QString &name, const QUrl &url) override;
    void deleteAllCookies() override;
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> callback) override;
    void setBackgroundColor(const QColor &color) override;
    void setJavaScriptEnabled(bool enabled) override;

private:
    QWebEngineProfile *_profile = nullptr;
    QWebEnginePage *_page = nullptr;
    // Cleared first on destruction: the engine answers pending scripts while the page
    // is being deleted, and those answers must not reach a caller that is going away.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace ui
