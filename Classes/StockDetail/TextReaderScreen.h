#pragma once

#include "Classes/Core/BaseUI/BaseScreen.h"
#include "Classes/Core/RealTime/StockNewsRecord.h"

#include <QPointer>
#include <QString>

class QNetworkReply;

#include <chrono>
#include <optional>

namespace ui {
class WebView;
}

namespace stockdetail {

// The text reader, for news whose full text is a compressed text file: the file is
// fetched (given up after 10 s without a byte, past kMaxFileBytes or still running after
// kMaxFileTime), inflated and decoded from GB18030 off the main thread and shown as a small
// page with title, source and time. When the file cannot be fetched, inflated or decoded
// the page shows title, source and time alone. A reader that goes aborts its download.
//
// Openers call setLoadUrl, setNewsModel and setTitle, then push the reader; it calls
// itself "新闻".
class TextReaderScreen : public core::baseui::BaseScreen {
    Q_OBJECT
public:
    explicit TextReaderScreen(QObject *parent = nullptr);
    ~TextReaderScreen() override;

    [[nodiscard]] QString loadUrl() const { return _loadUrl; }
    void setLoadUrl(const QString &url) { _loadUrl = url; }
    [[nodiscard]] const core::realtime::StockNewsRecord &newsModel() const { return _newsModel; }
    void setNewsModel(const core::realtime::StockNewsRecord &model) { _newsModel = model; }
    [[nodiscard]] QString downloadPath() const { return _downloadPath; }

    // Made with the view.
    [[nodiscard]] ui::WebView *webView() const { return _webView; }
    // The page given to the web view, once the download ended (null before).
    [[nodiscard]] QString pageHtml() const { return _pageHtml; }
    // The article's text, when the file could be read.
    [[nodiscard]] std::optional<QString> articleText() const { return _articleText; }

    // Deletes the file at downloadPath, if there is one.
    void unzipArchiveFile(const QString &path);

    // An article's file is a few kilobytes; this is far past any.
    static constexpr qint64 kMaxFileBytes = 8LL * 1024 * 1024;
    static constexpr std::chrono::milliseconds kMaxFileTime{30000};

protected:
    void viewDidLoad() override;

private:
    void startDownload();
    void showArticle(const std::optional<QString> &text);

    QString _loadUrl;
    core::realtime::StockNewsRecord _newsModel;
    QString _downloadPath;
    QString _pageHtml;
    std::optional<QString> _articleText;
    QPointer<ui::WebView> _webView;
    QPointer<QNetworkReply> _download; // while the file is being fetched
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace stockdetail
