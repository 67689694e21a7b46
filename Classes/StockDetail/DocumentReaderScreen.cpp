#include "Classes/StockDetail/DocumentReaderScreen.h"

#include "Classes/Core/BaseUI/HighLightKeyword.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/StockDetail/PdfPagesView.h"
#include "Classes/StockDetail/StockDetailStyle.h"
#include "Platform/Foundation/NetworkAccess.h"
#include "Platform/Foundation/ReplyLimit.h"
#include "Platform/Foundation/TestHooks.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGesture.h"
#include "Platform/UI/Window.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <chrono>

namespace stockdetail {

namespace {

Q_LOGGING_CATEGORY(lcReader, "qm.stockdetail.reader")

namespace st = stockdetail::style;

const QByteArray kPdfType = QByteArrayLiteral("application/pdf");


bool isPdfReply(const QNetworkReply *reply)
{
    const QByteArray type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    return type.split(';').value(0).trimmed().toLower() == kPdfType;
}

} // namespace

DocumentReaderScreen::DocumentReaderScreen(QObject *parent)
    : core::baseui::BaseWebScreen(parent)
    , _network(foundation::NetworkAccess::manager())
{
}

DocumentReaderScreen::~DocumentReaderScreen()
{
    _disposables.dispose();
    dropReply();
    // A check still running is killed; its answer never comes.
    delete _pdfCheck;
    // The sheet and its backing live on the key window, which outlives this reader.
    if (_shareView)
        _shareView->removeFromSuperview();
    if (_baseView)
        _baseView->removeFromSuperview();
    qCInfo(lcReader) << "document reader closed";
}

bool DocumentReaderScreen::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    return orientation == kOrientationPortrait || orientation == kOrientationPortraitUpsideDown;
}

void DocumentReaderScreen::viewDidLoad()
{
    core::baseui::BaseWebScreen::viewDidLoad();
    showLoadingView();
    if (_indexTag == 1)
        setRightNavigationItemBarImage(ui::Image::named(QStringLiteral("shareButton")));
}

void DocumentReaderScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseWebScreen::viewWillLayoutSubviews();
    if (_pdfView)
        _pdfView->setFrame(QRectF(view()->rect()));
}

void DocumentReaderScreen::loadRequestWithUrl(const QString &url)
{
    _url = url;
    _keywordCount.reset();
    _downloadTime = foundation::TestHooks::timeBound(foundation::TestHooks::kDocumentTime, kMaxDownloadTime);
    _checkTime = foundation::TestHooks::timeBound(foundation::TestHooks::kPdfCheckTime, PdfCheckRun::kStepCpuTime);
    dropReply();
    QNetworkRequest request(addressOfUrl(url));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(st::kTextDownloadTimeoutMs);
    // The login token goes to the maker's own hosts only, as the web view's cookie does.
    const QString token = core::storage::SettingsStore::getLoginToken();
    if (!token.isEmpty() && isMakerWebAddress(request.url()))
        request.setRawHeader("Cookie", QStringLiteral("%1=\"%2\"").arg(QLatin1String(kTokenCookieName), token).toUtf8());
    QNetworkReply *reply = _network->get(request);
    foundation::ReplyLimit::apply(reply, kMaxDownloadBytes, _downloadTime);
    _reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        if (reply == _reply)
            replyHeadersArrived();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply == _reply)
            replyFinished();
    });
}

void DocumentReaderScreen::replyHeadersArrived()
{
    QNetworkReply *reply = _reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A redirect's own headers say nothing about the document.
    if (status >= 300 && status < 400)
        return;
    if (isPdfReply(reply) && status < 300)
        return;
    // Not a PDF: the web view loads the address itself.
    dropReply();
    loadInWebView();
}

void DocumentReaderScreen::dropReply()
{
    // Nothing of this reader may hear of the reply again. It is aborted once control
    // is back in the event loop: aborting from inside its own signal upsets Qt.
    if (QNetworkReply *reply = _reply) {
        _reply = nullptr;
        reply->disconnect(this);
        QTimer::singleShot(0, reply, [reply] {
            reply->abort();
            reply->deleteLater();
        });
    }
}

void DocumentReaderScreen::replyFinished()
{
    QNetworkReply *reply = _reply;
    _reply = nullptr;
    if (foundation::ReplyLimit::exceeded(reply)) {
        // The web view would only fetch the same bytes again.
        qCWarning(lcReader) << "document given up: over" << kMaxDownloadBytes << "bytes or" << _downloadTime.count()
                            << "ms";
        showFailure();
        return;
    }
    if (reply->error() == QNetworkReply::NoError && isPdfReply(reply)) {
        showPdf(foundation::ReplyLimit::takeBody(reply));
        return;
    }
    // Unreachable, timed out or failed before its headers: the web view tries and
    // reports the failure the usual way.
    loadInWebView();
}

void DocumentReaderScreen::loadInWebView()
{
    core::baseui::BaseWebScreen::loadRequestWithUrl(_url);
    // The web view is made here, over the loading view: that stays on top until the page is in.
    if (loadingView())
        loadingView()->raise();
}

void DocumentReaderScreen::showPdf(const QByteArray &data)
{
    // The check program reads the document first; the loading view stays until the pages in
    // view are checked and read here, while the check of the rest goes on.
    delete _pdfCheck;
    if (_pdfView) {
        _pdfView->removeFromSuperview(); // deleted later
        _pdfView = nullptr;
    }
    _pdfCheck = new PdfCheckRun(this);
    connect(_pdfCheck, &PdfCheckRun::sized, this, [this, data](const QList<QSizeF> &pageSizes) {
        pdfSized(data, pageSizes);
    });
    connect(_pdfCheck, &PdfCheckRun::pagesChecked, this, [this](int pages) {
        if (_pdfView)
            _pdfView->setPagesChecked(pages, _pdfCheck->progress());
    });
    connect(_pdfCheck, &PdfCheckRun::finished, this, [this, data](const PdfCheck &check) {
        _pdfCheck->deleteLater();
        _pdfCheck = nullptr;
        pdfChecked(data, check);
    });
    _pdfCheck->start(data, _keyWordStr, _checkTime);
}

void DocumentReaderScreen::pdfSized(const QByteArray &data, const QList<QSizeF> &pageSizes)
{
    if (!_pdfView) {
        _pdfView = new PdfPagesView(view());
        _pdfView->setFrame(QRectF(view()->rect()));
        view()->addSubview(_pdfView);
        connect(_pdfView, &PdfPagesView::loaded, this, &DocumentReaderScreen::pdfLoaded);
        // The loading view stays above the document until it is shown.
        if (loadingView())
            loadingView()->raise();
    }
    _pdfView->beginDocument(data, pageSizes);
}

void DocumentReaderScreen::pdfChecked(const QByteArray &data, const PdfCheck &check)
{
    if (check.refusal != PdfRefusal::None) {
        qCWarning(lcReader) << "document refused:" << pdfRefusalText(check.refusal);
        showFailure();
        return;
    }
    // A document passed without its sizes told first (none here; a check answered whole).
    if (!_pdfView || _pdfView->pageCount() != check.pageSizes.size())
        pdfSized(data, check.pageSizes);
    _pdfView->setPagesChecked(int(check.pageSizes.size()), check);
    static_cast<void>(_pdfView->finishDocument(check));
    countWhenDone();
}

void DocumentReaderScreen::pdfLoaded(bool shown)
{
    if (!shown) {
        qCWarning(lcReader) << "document refused:" << pdfRefusalText(_pdfView->refusal());
        delete _pdfCheck;
        showFailure();
        return;
    }
    hideLoadingView();
    countWhenDone();
}

void DocumentReaderScreen::countWhenDone()
{
    // The count comes once the check has searched every page and the document is shown.
    if (_pdfView && _pdfView->isChecked() && _pdfView->isLoaded() && !_keywordCount)
        keywordCounted(_pdfView->matchCount());
}

void DocumentReaderScreen::showFailure()
{
    // As a failed load of the web view: the loading view goes, nothing is shown.
    if (_pdfView) {
        _pdfView->removeFromSuperview(); // deleted later
        _pdfView = nullptr;
    }
    hideLoadingView();
}

void DocumentReaderScreen::webViewDidFinishLoad()
{
    core::baseui::BaseWebScreen::webViewDidFinishLoad();
    core::baseui::highlightAllOccurrencesOfString(webView(), _keyWordStr, reactive::guard(this, [this](int count) {
        keywordCounted(count);
    }));
}

void DocumentReaderScreen::keywordCounted(int count)
{
    _keywordCount = count;
    qCInfo(lcReader).noquote() << QStringLiteral("关键字%1共%2个").arg(_keyWordStr, QString::number(count));
}

void DocumentReaderScreen::rightButtonClick(ui::View *sender)
{
    core::baseui::BaseWebScreen::rightButtonClick(sender);
    if (_indexTag == 1)
        showShareSheet();
}

void DocumentReaderScreen::showShareSheet()
{
    const qreal w = ui::Screen::width();
    const qreal h = ui::Screen::height();
    const QRectF shown(0, h - st::kShareSheetHeight, w, st::kShareSheetHeight);
    if (_shareView && _baseView) {
        _baseView->setHidden(false);
        _baseView->raise();
        _shareView->raise();
        moveSheet(shown, st::kShareOpenSeconds);
        return;
    }
    ui::View *window = ui::Application::sharedApplication().keyWindow();
    if (!window)
        window = qobject_cast<ui::View *>(view()->window());
    if (!window)
        return;

    _baseView = new ui::View(window);
    _baseView->setFrame(window->bounds());
    _baseView->setBackgroundColor(st::kShareBackingColor);
    auto *tap = new ui::TapGesture(_baseView);
    _disposables += tap->actions().subscribe(reactive::guard(this, [this](ui::GestureRecognizer *) {
        hideShareSheet();
    }));
    window->addSubview(_baseView);

    _shareView = new component::ShareSheetView(QRectF(0, h, w, st::kShareSheetHeight), QString(), _model.title,
                                       _model.context, ui::Image::named(QStringLiteral("shareIcon2")), window);
    _shareView->setPDelegate(this);
    window->addSubview(_shareView);
    moveSheet(shown, st::kShareOpenFirstSeconds);
}

void DocumentReaderScreen::hideShareSheet()
{
    if (!_shareView)
        return;
    moveSheet(QRectF(0, ui::Screen::height(), ui::Screen::width(), st::kShareSheetHeight), st::kShareCloseSeconds);
    if (_baseView)
        _baseView->setHidden(true);
}

void DocumentReaderScreen::moveSheet(const QRectF &frame, qreal duration)
{
    _lastSheetDuration = duration;
    const QPointer<component::ShareSheetView> sheet = _shareView;
    ui::Animation::animate(this, duration, reactive::guard(sheet, [sheet, frame] {
        sheet->setFrame(frame);
    }));
}

void DocumentReaderScreen::shareSuccessClick()
{
    hideShareSheet();
}

} // namespace stockdetail
