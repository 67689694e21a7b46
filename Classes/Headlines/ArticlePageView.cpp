/*
 * Keeps one web view per page view, turns its scripts off for pages built on the device and on for
 * web requests, and logs each load that finishes well.
 */
#include "Classes/Headlines/ArticlePageView.h"

#include "Platform/UI/Web/WebView.h"

#include <QLoggingCategory>

namespace headlines {

namespace {

Q_LOGGING_CATEGORY(lcShareWeb, "qm.headlines.article")

} // namespace

ArticlePageView::ArticlePageView(QWidget *parent)
    : ui::View(parent)
{
    _webView = new ui::WebView(this);
    _disposables += _webView->loadFinishes().subscribe([](bool ok) {
        if (ok)
            qCInfo(lcShareWeb) << "webView finish load";
    });
}

ArticlePageView::~ArticlePageView()
{
    // Disposing first stops the load callback before the web view is stopped; the QPointer check
    // skips a web view that is already gone.
    _disposables.dispose();
    if (_webView)
        _webView->stop();
}

void ArticlePageView::loadHtml(const QString &html)
{
    _html = html;
    _webView->setJavaScriptEnabled(false);
    _webView->setHtml(html, QUrl());
}

void ArticlePageView::loadRequest(const ui::WebRequest &request)
{
    _html.clear();
    _webView->setJavaScriptEnabled(true);
    _webView->loadRequest(request);
}

void ArticlePageView::layoutSubviews()
{
    if (_webView)
        _webView->setGeometry(0, 0, int(frame().width()), int(frame().height()));
}

} // namespace headlines
