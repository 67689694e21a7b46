// The base web screen against the gateway's pages: the login-token cookie reaches the
// maker's own pages only, logging out takes it back, the loading view goes when a page
// ends, and keywords are highlighted as text.
#include "Classes/Core/BaseUI/HighLightKeyword.h"
#include "Classes/Core/BaseUI/NavigationStackScreen.h"
#include "Classes/Core/BaseUI/BaseWebScreen.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "ScreenTest.h"
#include "Platform/UI/NavigationItem.h"
#include "tests/support/ShownColours.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/PageScripts.h"
#include "tests/support/Waits.h"

#include <QTcpServer>

#include <gtest/gtest.h>

#include <optional>

namespace {

using baseui_test::ScreenTest;

const QString kLoginToken = QStringLiteral("tok-7f3a9c");

// A web screen that counts its load events.
class PageScreen : public core::baseui::BaseWebScreen {
public:
    int finished = 0;
    int failed = 0;

protected:
    void webViewDidFinishLoad() override
    {
        core::baseui::BaseWebScreen::webViewDidFinishLoad();
        ++finished;
    }
    void webViewDidFailLoad() override
    {
        core::baseui::BaseWebScreen::webViewDidFailLoad();
        ++failed;
    }
};

class WebScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        forgetCookies();
        screen = new PageScreen();
        navigation = new core::baseui::NavigationStackScreen(screen);
        window().setRootViewController(navigation);
        settle();
    }

    void TearDown() override
    {
        forgetCookies();
        ScreenTest::TearDown();
    }

    static void forgetCookies()
    {
        core::baseui::BaseWebScreen::removeTokenCookies();
        ui::WebView::deleteAllSharedCookies();
    }

    static QString address(const QString &host, quint16 port, const QString &path)
    {
        return QStringLiteral("http://%1:%2%3").arg(host).arg(port).arg(path);
    }

    QString makerPage(const QString &path = QStringLiteral("/m/page"))
    {
        return address(QStringLiteral("127.0.0.1"), gateway().port(), path);
    }

    // Loads `url` through the screen (or, with `direct`, straight into its web view, so
    // that no cookie is set on the way) and waits for the page's end; true when it loaded.
    bool load(const QString &url, bool direct = false)
    {
        const int before = screen->finished + screen->failed;
        const int failedBefore = screen->failed;
        if (direct)
            screen->webView()->load(QUrl(url));
        else
            screen->loadRequestWithUrl(url);
        if (!QTest::qWaitFor([&] { return screen->finished + screen->failed > before; }, qmtest::kPageLoadWaitMs))
            return false;
        return screen->failed == failedBefore;
    }

    std::optional<QVariant> evaluate(const QString &script)
    {
        return qmtest::evaluateOnPage(*screen->webView(), script);
    }

    // The Cookie header that the gateway's page got.
    QString cookieSeenBy(const QString &url, bool direct = false)
    {
        EXPECT_TRUE(load(url, direct)) << url.toStdString();
        const auto text = evaluate(QStringLiteral("document.getElementById('cookie').textContent"));
        return text ? text->toString() : QStringLiteral("<no answer>");
    }

    static QString tokenCookie() { return QStringLiteral("token=\"%1\"").arg(kLoginToken); }

    // A page of the fixture's gateway showing `text` in <p id="id">.
    void servePage(const QString &path, std::function<QString(const gateway::Request &)> text)
    {
        gateway().route("GET", path, [text](const gateway::Request &request) {
            return gateway::Reply::html(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                                  "<title>doc</title></head><body>%1</body></html>")
                                       .arg(text(request))
                                       .toUtf8());
        });
    }

    QPointer<PageScreen> screen;
    QPointer<core::baseui::NavigationStackScreen> navigation;
};

} // namespace

TEST_F(WebScreenTest, MakerPageGetsTheTokenCookieAndAThirdPartyDoesNot)
{
    core::storage::SettingsStore::setLoginToken(kLoginToken);
    EXPECT_EQ(cookieSeenBy(makerPage()), tokenCookie());
    qmtest::saveScreenshot(&window(), "baseui_web_screen_maker_page");

    // Another party on loopback, reached under another host name: cookies are per host,
    // not per port.
    gateway::Gateway other;
    other.setTickInterval(0);
    ASSERT_TRUE(other.listen());
    const QString thirdParty = address(QStringLiteral("localhost"), other.port(), QStringLiteral("/m/page"));
    EXPECT_FALSE(core::baseui::BaseWebScreen::isMakerWebAddress(QUrl(thirdParty)));
    EXPECT_EQ(cookieSeenBy(thirdParty), QString());
    EXPECT_FALSE(other.requests().isEmpty());
}

TEST_F(WebScreenTest, CookieIsBoundToThePagesPath)
{
    core::storage::SettingsStore::setLoginToken(kLoginToken);
    servePage(QStringLiteral("/m/other"), [](const gateway::Request &request) {
        return QStringLiteral("<p id=\"cookie\">%1</p>").arg(QString::fromUtf8(request.header("Cookie")).toHtmlEscaped());
    });
    EXPECT_EQ(cookieSeenBy(makerPage()), tokenCookie());
    // Set for "/m/page": a sibling page opened without the screen does not get it...
    EXPECT_EQ(cookieSeenBy(makerPage(QStringLiteral("/m/other")), true), QString());
    // ...and gets its own when the screen opens it.
    EXPECT_EQ(cookieSeenBy(makerPage(QStringLiteral("/m/other"))), tokenCookie());
}

TEST_F(WebScreenTest, LoggedOutLoadsSetNoCookieAndLogoutTakesItBack)
{
    EXPECT_EQ(cookieSeenBy(makerPage()), QString());

    core::storage::SettingsStore::setLoginToken(kLoginToken);
    EXPECT_EQ(cookieSeenBy(makerPage()), tokenCookie());

    // Logged out: the cookie is gone at once, even for a page that is not loaded
    // through the screen.
    core::storage::SettingsStore::removeLoginToken();
    EXPECT_EQ(cookieSeenBy(makerPage(), true), QString());
    EXPECT_EQ(cookieSeenBy(makerPage()), QString());

    // The account layer's logout call takes it back on its own too.
    core::storage::SettingsStore::setLoginToken(kLoginToken);
    EXPECT_EQ(cookieSeenBy(makerPage()), tokenCookie());
    core::baseui::BaseWebScreen::removeTokenCookies();
    EXPECT_EQ(cookieSeenBy(makerPage(), true), QString());
}

TEST_F(WebScreenTest, MakerHostsAreTheBasesOfTheAddressTable)
{
    struct Case {
        const char *name;
        QString url;
        bool maker;
    };
    const Case cases[] = {
        {"maker page", makerPage(), true},
        {"maker host on another port", address("127.0.0.1", 1, "/doc.pdf"), true},
        {"host name in other case", "HTTP://127.0.0.1/x", true},
        {"another host", "http://127.0.0.2/m/page", false},
        {"localhost is another host", "http://localhost/m/page", false},
        {"not a web address", "file:///etc/passwd", false},
        {"no host", "http:///m/page", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::baseui::BaseWebScreen::isMakerWebAddress(QUrl(c.url)), c.maker);
    }
}

TEST_F(WebScreenTest, ScreenLooksAndHidesItsLoadingViewWhenThePageEnds)
{
    EXPECT_EQ(screen->webView()->backgroundColor(), QColor(30, 31, 43));
    EXPECT_EQ(screen->webView()->parentWidget(), screen->view());
    EXPECT_NE(screen->navigationItem()->leftBarButtonItem(), nullptr);
    screen->view()->layoutIfNeeded();
    EXPECT_EQ(screen->webView()->geometry(), screen->view()->rect());

    screen->showLoadingView();
    ASSERT_TRUE(load(makerPage()));
    EXPECT_EQ(screen->loadingView(), nullptr);

    // A page that cannot be reached fails, and the loading view goes as well.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 deadPort = closed.serverPort();
    closed.close();
    screen->showLoadingView();
    EXPECT_FALSE(load(address("127.0.0.1", deadPort, "/gone")));
    EXPECT_GE(screen->failed, 1);
    EXPECT_EQ(screen->loadingView(), nullptr);
    // What stays is blank: neither the page before nor an error page of the engine's own.
    const auto text = evaluate(QStringLiteral("document.body ? document.body.innerText : ''"));
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->toString().trimmed().isEmpty()) << "the page shows: " << text->toString().toStdString();
    ui::WebView *page = screen->webView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return qmtest::shownColours(page, page->rect()).ground == QColor(Qt::white); },
                                qmtest::kPageLoadWaitMs));
    EXPECT_EQ(qmtest::shownColours(page, page->rect()).inkPixels, 0);
    qmtest::saveScreenshot(&window(), "web-screen-failed-page");
}

TEST_F(WebScreenTest, AddressIsPercentEncodedAsAQuery)
{
    servePage(QStringLiteral("/m/search"), [](const gateway::Request &request) {
        return QStringLiteral("<p id=\"q\">%1</p>").arg(request.queryValue("q").toHtmlEscaped());
    });
    ASSERT_TRUE(load(makerPage(QStringLiteral("/m/search?q=青禾 银行"))));
    const auto text = evaluate(QStringLiteral("document.getElementById('q').textContent"));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->toString(), QStringLiteral("青禾 银行"));
}

TEST_F(WebScreenTest, KeywordIsHighlightedAsText)
{
    servePage(QStringLiteral("/m/doc"), [](const gateway::Request &) {
        return QStringLiteral("<p>青禾电气公告：青禾电气与O'Neil合作。</p>");
    });
    ASSERT_TRUE(load(makerPage(QStringLiteral("/m/doc"))));

    struct Case {
        const char *name;
        QString keyword;
        int count;
    };
    const Case cases[] = {
        {"a stock name", "青禾电气", 2},
        {"a quote inside the keyword", "O'Neil", 1},
        {"script in the keyword stays text", "'); document.title = 'pwned'; ('", 0},
        {"absent keyword", "白酒", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<int> count;
        core::baseui::highlightAllOccurrencesOfString(screen->webView(), c.keyword, [&](int n) { count = n; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return count.has_value(); }, qmtest::kPageScriptWaitMs));
        EXPECT_EQ(*count, c.count);
    }
    const auto title = evaluate(QStringLiteral("document.title"));
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->toString(), QStringLiteral("doc"));

    const QString spanCount = QStringLiteral("document.querySelectorAll('span.MyAppHighlight').length");
    core::baseui::removeAllHighlights(screen->webView());
    const auto left = evaluate(spanCount);
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(left->toInt(), 0);

    core::baseui::highlightAllOccurrencesOfString(screen->webView(), QStringLiteral("青禾电气"));
    const auto marks = evaluate(spanCount);
    ASSERT_TRUE(marks.has_value());
    EXPECT_EQ(marks->toInt(), 2);
    qmtest::saveScreenshot(&window(), "baseui_web_screen_highlight");
}
