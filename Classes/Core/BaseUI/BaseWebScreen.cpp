#include "Classes/Core/BaseUI/BaseWebScreen.h"

#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Web/WebView.h"

#include <QLoggingCategory>

#include <array>

namespace core::baseui {

namespace {

Q_LOGGING_CATEGORY(lcWeb, "qm.baseui.web")

const QColor kWebBackgroundColor{30, 31, 43};

// Characters that a query may hold as they are; everything else is percent-encoded.
const QByteArray kQueryAllowedPunctuation = QByteArrayLiteral("!$&'()*+,-./:;=?@_~");

const QString kSpanFormat = QStringLiteral("<span size='4' style='background-color:#ff0'>%1</span>");

// The bases of the maker's own hosts: image host, the three API bases and its web
// pages. The market-data gateway, the open platform and the development news server
// belong to others.
constexpr std::array kMakerBases{
    core::network::UrlTable::ImageBase,        core::network::UrlTable::MainApiBase,   core::network::UrlTable::InfluenceApiBase,
    core::network::UrlTable::AnalystApiBase,   core::network::UrlTable::MobileHomePage, core::network::UrlTable::MakerSite,
    core::network::UrlTable::ShareNewsPage,    core::network::UrlTable::ExplainExpertPage, core::network::UrlTable::ExplainEffectPage,
    core::network::UrlTable::WeChatPageBase,
};

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The pages that got a token cookie in this run, so that logging out can take it back.
QList<QUrl> &tokenCookieAddresses()
{
    static QList<QUrl> addresses;
    return addresses;
}

QUrl cookieAddress(const QUrl &url)
{
    QUrl address;
    address.setScheme(url.scheme());
    address.setHost(url.host());
    address.setPort(url.port());
    address.setPath(url.path().isEmpty() ? QStringLiteral("/") : url.path());
    return address;
}

} // namespace

BaseWebScreen::BaseWebScreen(QObject *parent)
    : BaseScreen(parent)
{
}

BaseWebScreen::~BaseWebScreen()
{
    _webDisposables.dispose();
    if (_webView) {
        _webView->stop();
        // Made before the view was and never placed in it: nothing else owns it.
        if (!_webView->parent())
            delete _webView.data();
    }
}

ui::WebView *BaseWebScreen::webView()
{
    if (_webView)
        return _webView;
    _webView = new ui::WebView(isViewLoaded() ? view() : nullptr);
    _webView->setBackgroundColor(kWebBackgroundColor);
    _webDisposables += _webView->loadStarts().subscribe(reactive::guard(this, [this](const reactive::Unit &) {
        webViewDidStartLoad();
    }));
    _webDisposables += _webView->loadFinishes().subscribe(reactive::guard(this, [this](bool ok) {
        if (ok)
            webViewDidFinishLoad();
        else
            webViewDidFailLoad();
    }));
    if (isViewLoaded()) {
        view()->addSubview(_webView);
        _webView->setGeometry(0, 0, view()->width(), view()->height());
    }
    return _webView;
}

void BaseWebScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    if (_webView)
        view()->addSubview(_webView);
    else if (makesWebViewWithView())
        webView();
    setBackNavigationItem();
}

void BaseWebScreen::viewWillLayoutSubviews()
{
    BaseScreen::viewWillLayoutSubviews();
    if (_webView && isViewLoaded())
        _webView->setGeometry(0, 0, view()->width(), view()->height());
}

QUrl BaseWebScreen::addressOfUrl(const QString &url)
{
    const QByteArray encoded = QUrl::toPercentEncoding(url, kQueryAllowedPunctuation);
    return QUrl::fromEncoded(encoded, QUrl::TolerantMode);
}

void BaseWebScreen::loadRequestWithUrl(const QString &url)
{
    const QUrl address = addressOfUrl(url);
    applyTokenCookie(webView(), address);
    webView()->load(address);
}

void BaseWebScreen::applyTokenCookie(ui::WebView *view, const QUrl &address)
{
    const QString token = core::storage::SettingsStore::getLoginToken();
    if (token.isEmpty()) {
        removeTokenCookies();
    } else if (view && isMakerWebAddress(address)) {
        view->setCookie(QString::fromLatin1(kTokenCookieName), QStringLiteral("\"%1\"").arg(token), address);
        const QUrl recorded = cookieAddress(address);
        if (!tokenCookieAddresses().contains(recorded))
            tokenCookieAddresses().append(recorded);
        // Whatever logs the user out (the account screen, a forced logout, a new login
        // request) while this screen is open takes the cookie back at once, not only at
        // the next page load.
        if (!_followsLogout) {
            _followsLogout = true;
            _webDisposables += core::storage::SettingsStore::logoutRequests().subscribe(
                [](const reactive::Unit &) { removeTokenCookies(); });
        }
    }
}

QString BaseWebScreen::highlighted(const QStringList &words, const QString &countText)
{
    QString text = countText;
    for (const QString &word : words) {
        if (word.isEmpty())
            continue;
        const QString escaped = word.toHtmlEscaped();
        text.replace(escaped, kSpanFormat.arg(escaped), Qt::CaseSensitive);
    }
    return text;
}

bool BaseWebScreen::isMakerWebAddress(const QUrl &url)
{
    if (!url.isValid() || !isWebScheme(url) || url.host().isEmpty())
        return false;
    for (const int index : kMakerBases) {
        const QUrl base(core::network::UrlTable::at(index));
        if (isWebScheme(base) && base.host().compare(url.host(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void BaseWebScreen::removeTokenCookies()
{
    const QList<QUrl> addresses = std::exchange(tokenCookieAddresses(), {});
    if (addresses.isEmpty())
        return;
    for (const QUrl &address : addresses)
        ui::WebView::deleteSharedCookie(QString::fromLatin1(kTokenCookieName), address);
}

void BaseWebScreen::webViewDidStartLoad()
{
    qCInfo(lcWeb) << "webView start load";
}

void BaseWebScreen::webViewDidFinishLoad()
{
    qCInfo(lcWeb) << "webView finish load";
    hideLoadingView();
}

void BaseWebScreen::webViewDidFailLoad()
{
    hideLoadingView();
    qCInfo(lcWeb) << "webView fail load";
}

} // namespace core::baseui
