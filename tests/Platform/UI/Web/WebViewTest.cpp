// The web view against the local gateway's cookie page ("/m/page" shows the Cookie
// header it received), read back through script evaluation.
#include "Platform/UI/Web/WebView.h"
#include "tests/support/PageScripts.h"

#include "tests/support/AppTest.h"
#include "tests/support/ShownColours.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Waits.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTest>
#include <QFile>

#include <optional>

namespace {

const QString kPageText = QStringLiteral("document.body.innerText");

class WebViewTest : public qmtest::AppTest {
protected:
    QUrl pageUrl(const QString &host = QStringLiteral("127.0.0.1"), const QString &path = QStringLiteral("/m/page"))
    {
        QUrl url;
        url.setScheme(QStringLiteral("http"));
        url.setHost(host);
        url.setPort(gateway().port());
        url.setPath(path);
        return url;
    }

    // The page's address on a loopback port that nothing listens on any more.
    QUrl refusedUrl()
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost))
            return {};
        QUrl url = pageUrl();
        url.setPort(probe.serverPort());
        return url;
    }

    // Loads `url` and waits for the load's end; its success, or nullopt on time-out.
    static std::optional<bool> load(ui::WebView &view, const QUrl &url)
    {
        std::optional<bool> finished;
        reactive::CompositeDisposable subscriptions;
        subscriptions += view.loadFinishes().subscribe([&](bool ok) { finished = ok; });
        view.load(url);
        if (!QTest::qWaitFor([&] { return finished.has_value(); }, qmtest::kPageLoadWaitMs))
            return std::nullopt;
        return finished;
    }

    // The script's result; nullopt when the callback never came.
    static std::optional<QVariant> evaluate(ui::WebView &view, const QString &script)
    {
        return qmtest::evaluateOnPage(view, script, qmtest::kPageScriptWaitMs);
    }

    // What the gateway's page says it got as the Cookie header.
    QString cookieHeaderSeenBy(ui::WebView &view, const QUrl &url)
    {
        const auto ok = load(view, url);
        EXPECT_TRUE(ok.has_value() && *ok) << "page did not load: " << url.toString().toStdString();
        const auto text = evaluate(view, kPageText);
        EXPECT_TRUE(text.has_value()) << "page text was not read";
        return text ? text->toString().trimmed() : QStringLiteral("<no answer>");
    }
};

// Whether the browser engine's core library is mapped into this process.
bool engineLibraryMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("libQt6WebEngineCore");
}

TEST_F(WebViewTest, engineIsLoadedByTheFirstWebViewAndNotBefore)
{
    if (ui::WebView::isEngineLoaded())
        GTEST_SKIP() << "an earlier test in this process made a web view";
    // This test program links no browser engine, as the app does not.
    EXPECT_FALSE(engineLibraryMapped());
    ui::WebView::deleteAllSharedCookies();
    ui::WebView::deleteSharedCookie(QStringLiteral("token"), pageUrl());
    EXPECT_FALSE(ui::WebView::isEngineLoaded());
    EXPECT_FALSE(engineLibraryMapped());

    ui::WebView view;
    EXPECT_TRUE(ui::WebView::isEngineLoaded());
    EXPECT_TRUE(engineLibraryMapped());
    // And the engine works once loaded.
    view.setCookie(QStringLiteral("token"), QStringLiteral("late"), pageUrl());
    EXPECT_EQ(cookieHeaderSeenBy(view, pageUrl()), QStringLiteral("token=late"));
    view.deleteAllCookies();
}

TEST_F(WebViewTest, sharedCookieDeletedWithoutAViewIsNoLongerSent)
{
    const QUrl url = pageUrl();
    ui::WebView view;
    view.setCookie(QStringLiteral("token"), QStringLiteral("a"), url);
    view.setCookie(QStringLiteral("other"), QStringLiteral("b"), url);
    ui::WebView::deleteSharedCookie(QStringLiteral("token"), url);
    EXPECT_EQ(cookieHeaderSeenBy(view, url), QStringLiteral("other=b"));
    ui::WebView::deleteAllSharedCookies();
    EXPECT_EQ(cookieHeaderSeenBy(view, url), QString());
}

TEST_F(WebViewTest, cookieSetForTheHostIsSentWithThePageRequest)
{
    ui::WebView view(nullptr, ui::WebView::Store::Private);
    // Quotes and a character that the page must escape survive the round trip.
    view.setCookie(QStringLiteral("token"), QStringLiteral("\"abc<1>\""), pageUrl());
    EXPECT_EQ(cookieHeaderSeenBy(view, pageUrl()), QStringLiteral("token=\"abc<1>\""));
}

TEST_F(WebViewTest, cookieReachesOnlyItsOwnHostAndPath)
{
    struct Case {
        const char *name;
        QUrl cookieUrl;
        bool sent;
    };
    const Case cases[] = {
        {"same host, same path", pageUrl(), true},
        {"same host, parent path", pageUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/m")), true},
        {"same host, no path", pageUrl(QStringLiteral("127.0.0.1"), QString()), true},
        {"same host, other path", pageUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/other")), false},
        {"other host", pageUrl(QStringLiteral("localhost")), false},
        {"no host", QUrl(QStringLiteral("page.html")), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::WebView view(nullptr, ui::WebView::Store::Private);
        view.setCookie(QStringLiteral("token"), QStringLiteral("v1"), c.cookieUrl);
        EXPECT_EQ(cookieHeaderSeenBy(view, pageUrl()), c.sent ? QStringLiteral("token=v1") : QString());
    }
}

TEST_F(WebViewTest, cookieForOtherHostIsSentToThatHost)
{
    // The counterpart of the "other host" case: the cookie was stored, for localhost.
    ui::WebView view(nullptr, ui::WebView::Store::Private);
    view.setCookie(QStringLiteral("token"), QStringLiteral("v1"), pageUrl(QStringLiteral("localhost")));
    EXPECT_EQ(cookieHeaderSeenBy(view, pageUrl()), QString());
    EXPECT_EQ(cookieHeaderSeenBy(view, pageUrl(QStringLiteral("localhost"))), QStringLiteral("token=v1"));
}

TEST_F(WebViewTest, settingACookieAgainReplacesIt)
{
    ui::WebView view(nullptr, ui::WebView::Store::Private);
    view.setCookie(QStringLiteral("token"), QStringLiteral("old"), pageUrl());
    view.setCookie(QStringLiteral("token"), QStringLiteral("new"), pageUrl());
    EXPECT_EQ(cookieHeaderSeenBy(view, pageUrl()), QStringLiteral("token=new"));
}

TEST_F(WebViewTest, deletedCookiesAreNoLongerSent)
{
    ui::WebView view(nullptr, ui::WebView::Store::Private);
    view.setCookie(QStringLiteral("token"), QStringLiteral("a"), pageUrl());
    view.setCookie(QStringLiteral("other"), QStringLiteral("b"), pageUrl());
    view.deleteCookie(QStringLiteral("token"), pageUrl());
    EXPECT_EQ(cookieHeaderSeenBy(view, pageUrl()), QStringLiteral("other=b"));

    view.deleteAllCookies();
    EXPECT_EQ(cookieHeaderSeenBy(view, pageUrl()), QString());
}

TEST_F(WebViewTest, sharedViewsShareOneCookieStoreAndPrivateViewsDoNot)
{
    const QUrl url = pageUrl();
    {
        ui::WebView setter;
        setter.setCookie(QStringLiteral("token"), QStringLiteral("shared"), url);
    }
    ui::WebView later;
    EXPECT_EQ(cookieHeaderSeenBy(later, url), QStringLiteral("token=shared"));

    ui::WebView isolated(nullptr, ui::WebView::Store::Private);
    EXPECT_EQ(cookieHeaderSeenBy(isolated, url), QString());

    later.deleteAllCookies();
}

TEST_F(WebViewTest, scriptResultsArriveAsVariants)
{
    ui::WebView view(nullptr, ui::WebView::Store::Private);
    view.setHtml(QStringLiteral("<p id='x'>hello</p>"), pageUrl());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto ready = evaluate(view, QStringLiteral("document.getElementById('x') !== null"));
        return ready && ready->toBool();
    }, qmtest::kPageLoadWaitMs));

    struct Case {
        const char *name;
        QString script;
        QVariant want;
    };
    const Case cases[] = {
        {"text of the page", QStringLiteral("document.getElementById('x').textContent"), QStringLiteral("hello")},
        {"number", QStringLiteral("6 * 7"), 42},
        {"bool", QStringLiteral("1 < 2"), true},
        {"list", QStringLiteral("[1, 'a']"), QVariantList{1, QStringLiteral("a")}},
        {"object", QStringLiteral("({k: 'v'})"), QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}}},
        {"base address", QStringLiteral("document.baseURI"), pageUrl().toString()},
        {"thrown error", QStringLiteral("throw new Error('x')"), QVariant()},
        {"undefined", QStringLiteral("undefined"), QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = evaluate(view, c.script);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->isValid(), c.want.isValid());
        if (c.want.isValid()) {
            EXPECT_EQ(result->toJsonValue(), c.want.toJsonValue());
        }
    }
}

TEST_F(WebViewTest, failedLoadFinishesWithFalse)
{
    const QUrl url = refusedUrl();
    ASSERT_TRUE(url.isValid());

    ui::WebView view(nullptr, ui::WebView::Store::Private);
    int starts = 0;
    reactive::CompositeDisposable subscriptions;
    subscriptions += view.loadStarts().subscribe([&](const reactive::Unit &) { ++starts; });
    const auto ok = load(view, url);
    ASSERT_TRUE(ok.has_value());
    EXPECT_FALSE(*ok);
    EXPECT_EQ(starts, 1);
}

// As on a phone, a page that fails leaves the view blank: no error page of the engine's
// own (its "can't be reached" text, the address, a Reload button), whether the host
// refused the connection or answered an error with nothing to show. The load still ends
// as failed, so a screen can hide its loading view.
TEST_F(WebViewTest, aFailedPageStaysBlank)
{
    const QUrl refused = refusedUrl();
    ASSERT_TRUE(refused.isValid());

    const struct {
        const char *name;
        QUrl url;
        int status; // of the gateway's next reply to the page; 0 for none
    } kCases[] = {
        {"the connection is refused", refused, 0},
        {"an empty server error", pageUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/m/broken")), 500},
        {"an empty not-found", pageUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/m/missing")), 404},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.status)
            gateway().setNextReply(c.url.path(), c.status, "text/html", QByteArray());
        QWidget window;
        window.resize(200, 300);
        ui::WebView view(&window, ui::WebView::Store::Private);
        view.setGeometry(window.rect());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const auto ok = load(view, c.url);
        ASSERT_TRUE(ok.has_value());
        if (!c.status) {
            EXPECT_FALSE(*ok) << "the load ends as failed";
        }
        const auto text = evaluate(view, QStringLiteral("document.body ? document.body.innerText : ''"));
        ASSERT_TRUE(text.has_value());
        EXPECT_TRUE(text->toString().trimmed().isEmpty()) << "the page shows: " << text->toString().toStdString();
        const auto buttons = evaluate(view, QStringLiteral("document.querySelectorAll('button').length"));
        ASSERT_TRUE(buttons.has_value());
        EXPECT_EQ(buttons->toInt(), 0);
        // What shows is read once the page has had a frame to paint its error, had it one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return qmtest::shownColours(&view, view.rect()).ground == QColor(Qt::white); },
                                    qmtest::kPageLoadWaitMs));
        const qmtest::ShownColours shown = qmtest::shownColours(&view, view.rect());
        EXPECT_EQ(shown.inkPixels, 0) << "something is drawn on the blank page";
        qmtest::saveScreenshot(&window, QStringLiteral("web-view-failed-%1").arg(c.status));
    }
}

TEST_F(WebViewTest, scriptAnswerAfterTheViewIsGoneIsDropped)
{
    auto view = std::make_unique<ui::WebView>(nullptr, ui::WebView::Store::Private);
    ASSERT_EQ(load(*view, pageUrl()), std::optional<bool>(true));
    bool called = false;
    view->evaluateJavaScript(kPageText, [&called](const QVariant &) { called = true; });
    // The engine answers pending scripts while their page is deleted.
    view.reset();
    EXPECT_FALSE(called);
}

// As on a phone, the view is opaque: its own colour shows until a page paints, and a page
// that sets no background of its own draws on white, its text dark on it, with no scroll
// bar down its right edge however tall it is.
TEST_F(WebViewTest, pageWithoutABackgroundDrawsOnWhiteAfterTheViewsOwnColour)
{
    const QColor darkBlue(30, 31, 43);
    QWidget window;
    window.resize(200, 300);
    ui::WebView view(&window, ui::WebView::Store::Private);
    view.setGeometry(window.rect());
    view.setBackgroundColor(darkBlue);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const qmtest::ShownColours before = qmtest::shownColours(&view, view.rect());
    EXPECT_EQ(before.ground, darkBlue);
    EXPECT_EQ(before.inkPixels, 0);

    view.setHtml(QStringLiteral("<p style='font-size:30px;margin-right:40px'>青禾 MM</p>"
                                "<div style='height:5000px'></div><p>end</p>"));
    const QRect rightEdge(view.width() - 16, 0, 16, view.height());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const qmtest::ShownColours page = qmtest::shownColours(&view, view.rect());
            return page.ground == QColor(Qt::white) && page.inkPixels > 0;
        },
        qmtest::kPageLoadWaitMs))
        << "seen: " << qmtest::shownColours(&view, view.rect()).ground.name().toStdString();
    const qmtest::ShownColours edge = qmtest::shownColours(&view, rightEdge);
    EXPECT_EQ(edge.ground, QColor(Qt::white));
    EXPECT_EQ(edge.inkPixels, 0) << "a scroll bar on the right edge";
    qmtest::saveScreenshot(&window, QStringLiteral("web-view-page-on-white"));
}

TEST_F(WebViewTest, backgroundColourShowsBeforeThePagePaints)
{
    ui::WebView view(nullptr, ui::WebView::Store::Private);
    const QColor darkBlue(30, 31, 43);
    view.setBackgroundColor(darkBlue);
    EXPECT_EQ(view.backgroundColor(), darkBlue);
    view.resize(100, 100);
    EXPECT_EQ(view.grab().toImage().pixelColor(50, 50), darkBlue);
}

} // namespace

