#include "Classes/StockDetail/TextReaderScreen.h"

#include "Classes/Core/BaseUI/DateFormatter.h"
#include "Classes/StockDetail/StockDetailStyle.h"
#include "Classes/StockDetail/TextFileContent.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/NetworkAccess.h"
#include "Platform/Foundation/ReplyLimit.h"
#include "Platform/Foundation/TestHooks.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Web/WebView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>

namespace stockdetail {

namespace {

Q_LOGGING_CATEGORY(lcTxt, "qm.stockdetail.txtreader")

namespace st = stockdetail::style;

const QString kNewsDateFormat = QStringLiteral("yyyyMMddHHmmss");
const QString kShownDateFormat = QStringLiteral("yyyy-MM-dd HH:mm");

std::chrono::milliseconds idleTimeBound()
{
    return foundation::TestHooks::timeBound(foundation::TestHooks::kTextFileIdleTime,
                                            std::chrono::milliseconds(st::kTextDownloadTimeoutMs));
}

std::chrono::milliseconds downloadTimeBound()
{
    return foundation::TestHooks::timeBound(foundation::TestHooks::kTextFileTime, TextReaderScreen::kMaxFileTime);
}

// Runs on a pool thread: inflate and decode a fetched file. Nothing when a step fails.
std::optional<QString> decodeText(const QByteArray &body)
{
    const std::optional<QByteArray> inflated = inflateTextFile(body);
    if (!inflated) {
        qCInfo(lcTxt) << "text file does not inflate";
        return std::nullopt;
    }
    std::optional<QString> text = decodeGB18030(*inflated);
    if (!text)
        qCInfo(lcTxt) << "text file is not GB18030";
    return text;
}

} // namespace

TextReaderScreen::TextReaderScreen(QObject *parent)
    : core::baseui::BaseScreen(parent)
{
}

TextReaderScreen::~TextReaderScreen()
{
    // Nobody reads the file any more: the connection closes now, not at its bounds. The abort
    // finishes the reply at once, and its result finds no reader.
    if (_download)
        _download->abort();
    _disposables.dispose();
}

void TextReaderScreen::viewDidLoad()
{
    core::baseui::BaseScreen::viewDidLoad();
    setBackNavigationItem();
    setTitle(QStringLiteral("新闻"));
    _downloadPath = QDir(foundation::Config::cachesPath()).filePath(QStringLiteral("zipfile"));

    // Framed once, while the view still has the screen's height: once the view lies below
    // the bar it is as tall as the page, which then reaches the bottom of the screen.
    _webView = new ui::WebView(view());
    _webView->setGeometry(0, 0, int(ui::Screen::width()), int(view()->height() - st::kTextReaderBarsHeight));
    _webView->setBackgroundColor(st::kReaderBackground);
    _disposables += _webView->loadStarts().subscribe([](const reactive::Unit &) { qCInfo(lcTxt) << "webView start load"; });
    _disposables += _webView->loadFinishes().subscribe(reactive::guard(this, [this](bool ok) {
        qCInfo(lcTxt) << (ok ? "webView finish load" : "webView fail load");
        hideLoadingView();
    }));
    view()->addSubview(_webView);
    startDownload();
    showLoadingView();
}

void TextReaderScreen::startDownload()
{
    // Results are read on the main thread only while this reader still lives: a reader
    // that is gone receives nothing.
    const auto show = reactive::guard(this, [this](const std::optional<QString> &text) { showArticle(text); });
    const auto deliver = [show](std::optional<QString> text) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [show, text = std::move(text)] { show(text); }, Qt::QueuedConnection);
    };
    const QUrl url(_loadUrl);
    if (!url.isValid() || url.isRelative()) {
        deliver(std::nullopt);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(int(idleTimeBound().count()));
    const std::chrono::milliseconds timeBound = downloadTimeBound();
    QNetworkReply *reply = foundation::NetworkAccess::manager()->get(request);
    foundation::ReplyLimit::apply(reply, kMaxFileBytes, timeBound);
    _download = reply;
    // The reply is its own context, so that it is deleted even when this reader has gone.
    const auto read = reactive::guard(this, [reply, deliver, timeBound] {
        if (foundation::ReplyLimit::pastTimeBound(reply)) {
            qCWarning(lcTxt) << "text file given up: still running after" << timeBound.count() << "ms";
            deliver(std::nullopt);
            return;
        }
        if (foundation::ReplyLimit::exceeded(reply)) {
            qCWarning(lcTxt) << "text file given up: over" << kMaxFileBytes << "bytes";
            deliver(std::nullopt);
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            qCInfo(lcTxt) << "text file not fetched:" << reply->error();
            deliver(std::nullopt);
            return;
        }
        // Inflating and decoding a large file stays off the main thread.
        QThreadPool::globalInstance()->start(
            [body = foundation::ReplyLimit::takeBody(reply), deliver] { deliver(decodeText(body)); });
    });
    connect(reply, &QNetworkReply::finished, reply, [reply, read] {
        reply->deleteLater();
        read();
    });
}

void TextReaderScreen::showArticle(const std::optional<QString> &text)
{
    _articleText = text;
    const auto date = core::baseui::DateFormatter::getDateFromString(_newsModel.date, kNewsDateFormat);
    const QString time = date ? core::baseui::DateFormatter::dateStringFromFormatter(*date, core::baseui::DateFormatter::sharedDateFormatter(),
                                                                      kShownDateFormat)
                              : QString();
    _pageHtml = textFilePage(_newsModel.title, _newsModel.source, time, text.value_or(QString()));
    if (_webView)
        _webView->setHtml(_pageHtml, QUrl());
}

void TextReaderScreen::unzipArchiveFile(const QString &path)
{
    Q_UNUSED(path);
    if (_downloadPath.isEmpty() || !QFile::exists(_downloadPath))
        return;
    if (!QFile::remove(_downloadPath))
        qCWarning(lcTxt).noquote() << QStringLiteral("error: remove File Failed,url:%1!").arg(_loadUrl);
}

} // namespace stockdetail
