// The watch-list web page of one stock against the gateway's page: the address under
// the maker's web site, the "token" cookie while logged in, and the loading view.
#include "Classes/Core/BaseUI/NavigationStackScreen.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/WatchList/StockWebScreen.h"
#include "Platform/UI/Web/WebView.h"
#include "Platform/UI/Window.h"
#include "tests/support/AppTest.h"
#include "tests/support/PageScripts.h"
#include "tests/support/Waits.h"

#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The logged-in test stores this token before the page opens. The page's cookie text must then
// read token="tok-webpage", with the value in double quotes.
const QString kLoginToken = QStringLiteral("tok-webpage");

// Counts load ends, whether the load finished or failed, so open() can wait for the first end
// either way. Each override calls the base screen first, so the screen's own end-of-load handling
// has run before the count changes; the loading-view check relies on this.
class CountingWebScreen : public watchlist::StockWebScreen {
public:
    int ended = 0;

protected:
    void webViewDidFinishLoad() override
    {
        watchlist::StockWebScreen::webViewDidFinishLoad();
        ++ended;
    }
    void webViewDidFailLoad() override
    {
        watchlist::StockWebScreen::webViewDidFailLoad();
        ++ended;
    }
};

class StockWebScreenTest : public qmtest::AppTest {
protected:
    // The window is released first. Then the token cookies, the shared web-view cookies and the
    // stored login token are removed, so the next test starts logged out with no cookie left over.
    void TearDown() override
    {
        _window.reset();
        core::baseui::BaseWebScreen::removeTokenCookies();
        ui::WebView::deleteAllSharedCookies();
        core::storage::SettingsStore::removeLoginToken();
        AppTest::TearDown();
    }

    // Builds the screen with the code and a title and makes it the root of a navigation stack in a
    // new window. It then waits up to kPageLoadWaitMs for a first load end. A time-out only
    // records a failed expectation; the page is still returned, so the checks that follow run on
    // whatever did load.
    CountingWebScreen *open(const QString &code)
    {
        auto *page = new CountingWebScreen();
        page->setStockCode(code);
        page->setTitle(QStringLiteral("青禾电气"));
        _window = std::make_unique<ui::Window>();
        _window->setRootViewController(new core::baseui::NavigationStackScreen(page));
        _window->makeKeyAndVisible();
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->ended > 0; }, qmtest::kPageLoadWaitMs));
        return page;
    }

    // Reads an element's textContent through a page script. When the script gives no answer, this
    // returns "<no answer>" rather than an empty string, so a missing answer cannot pass the
    // logged-out check that the cookie is empty.
    static QString text(CountingWebScreen *page, const char *id)
    {
        const std::optional<QVariant> result = qmtest::evaluateOnPage(
            *page->webView(), QStringLiteral("document.getElementById('%1').textContent").arg(QLatin1String(id)));
        return result ? result->toString() : QStringLiteral("<no answer>");
    }

    std::unique_ptr<ui::Window> _window;
};

TEST_F(StockWebScreenTest, LoggedInThePageOfTheCodeGetsTheTokenCookie)
{
    core::storage::SettingsStore::setLoginToken(kLoginToken);
    CountingWebScreen *page = open(QStringLiteral("SH600000"));
    EXPECT_EQ(page->stockCode(), "SH600000");
    // pageAddress is static and is checked on its own. Only the path and query are compared; the
    // part before them is not fixed here.
    EXPECT_TRUE(watchlist::StockWebScreen::pageAddress("SH600000").endsWith("/site/stockDetails?stockId=SH600000"));
    EXPECT_EQ(text(page, "stock"), "SH600000");
    EXPECT_EQ(text(page, "cookie"), QStringLiteral("token=\"%1\"").arg(kLoginToken));
    EXPECT_EQ(page->loadingView(), nullptr) << "the loaded page hides the loading view";
    // The flag is ORed over every logged request, so other requests and their order do not matter.
    // Only a request for the detail path with this code as stockId sets it.
    bool asked = false;
    for (const gateway::LoggedRequest &r : gateway().requests())
        asked = asked || (r.path == "/site/stockDetails" && r.queryValue("stockId") == "SH600000");
    EXPECT_TRUE(asked);
}

TEST_F(StockWebScreenTest, LoggedOutThePageGetsNoCookie)
{
    // No login token is stored here, because TearDown removed it. The same page loads, but its
    // cookie text is empty.
    CountingWebScreen *page = open(QStringLiteral("SZ000001"));
    EXPECT_EQ(text(page, "stock"), "SZ000001");
    EXPECT_EQ(text(page, "cookie"), QString());
}

} // namespace
