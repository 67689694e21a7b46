#pragma once

#include "Classes/Headlines/HeadlineRecord.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/View.h"

#include <QPointer>

namespace ui {
class WebView;
struct WebRequest;
}

namespace headlines { // namespace ui

// One page view of the article pager: a web view filling the view, and the headline it
// shows. The pager moves it by its frame (a web view is a plain widget, which a paging
// view does not move with its content), so the web view lives inside it.
class ArticlePageView : public ui::View {
    Q_OBJECT
public:
    explicit ArticlePageView(QWidget *parent = nullptr);
    ~ArticlePageView() override;

    [[nodiscard]] ui::WebView *webView() const { return _webView; }
    // The headline shown; empty while the view stands past the last headline.
    HeadlineRecord model;
    // A page built on the device: no base address, the page's own scripts off.
    void loadHtml(const QString &html);
    // A page of the web, its scripts on.
    void loadRequest(const ui::WebRequest &request);
    // The last page built on the device (empty after a request).
    [[nodiscard]] QString html() const { return _html; }

protected:
    void layoutSubviews() override;

private:
    QPointer<ui::WebView> _webView;
    QString _html;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace headlines
