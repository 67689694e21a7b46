#pragma once

#include "Classes/Core/BaseUI/BaseScreen.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/Web/WebView.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace core::baseui {

// The base of the screens that show a web page (document reader, article, theme and
// watch-list pages): a full-screen web view on the dark page colour, the back item,
// and the login token handed to the maker's own pages as the cookie "token".
class BaseWebScreen : public BaseScreen {
    Q_OBJECT
public:
    static constexpr char kTokenCookieName[] = "token";

    explicit BaseWebScreen(QObject *parent = nullptr);
    ~BaseWebScreen() override;

    // Made on first use, also before the screen's view is; placed over the whole view
    // once the view is loaded.
    ui::WebView *webView();

    // Loads the address after percent-encoding it as a query. While logged in, and only
    // for an address on one of the maker's own hosts, the page gets the login token as the
    // cookie token="<login token>" for its host and path. While logged out, token cookies
    // set earlier are removed first. May be called before the screen is shown.
    virtual void loadRequestWithUrl(const QString &url);
    // The token part of loadRequestWithUrl for a page that `view` is about to load at
    // `address` (already encoded): the cookie while logged in and only for the maker's own
    // hosts; while logged out the token cookies set earlier are removed.
    void applyTokenCookie(ui::WebView *view, const QUrl &address);

    // `url` percent-encoded as a query, as loadRequestWithUrl loads it.
    [[nodiscard]] static QUrl addressOfUrl(const QString &url);

    // `countText` (HTML) with every occurrence of each word, in list order, wrapped in a
    // yellow highlight. Words are matched and inserted HTML-escaped, so a word can only
    // ever be text. Plain and case-sensitive; empty words are skipped.
    [[nodiscard]] static QString highlighted(const QStringList &words, const QString &countText);

    // Whether `url` is on one of the maker's own web hosts (the hosts of the bases of the
    // address table), the only places that may receive the login token.
    [[nodiscard]] static bool isMakerWebAddress(const QUrl &url);
    // Removes every token cookie that the web screens have set. The account layer calls
    // it when the user logs out.
    static void removeTokenCookies();

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // Whether the web view is made with the screen's view. A screen that shows most of its
    // content itself makes it only when it loads a page: once loaded, the browser engine
    // holds a hundred megabytes and more for as long as the app runs.
    [[nodiscard]] virtual bool makesWebViewWithView() const { return true; }

    // Load events of the page.
    virtual void webViewDidStartLoad();
    virtual void webViewDidFinishLoad();
    virtual void webViewDidFailLoad();

private:
    QPointer<ui::WebView> _webView;
    bool _followsLogout = false;
    reactive::CompositeDisposable _webDisposables; // keep last
};

} // namespace core::baseui
