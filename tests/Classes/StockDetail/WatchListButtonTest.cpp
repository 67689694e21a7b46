// The stock screen's watch-list button "自选": its image at opening and after a tap,
// logged in or out, and what a refused change leaves behind.
#include "Classes/StockDetail/StockScreen.h"

#include "Classes/Core/BaseUI/BaseScreen.h"
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/RequestQueue.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "tests/Classes/StockDetail/StockScreenTestSupport.h"
#include "tests/support/Taps.h"
#include "tools/gateway/FavorStocks.h"

namespace {

using namespace qmtest;

// Every case uses this code; the map, the local table and the server list are all checked for it
// alone.
const QString kButtonStock = QStringLiteral("SH600009");

class WatchListButtonTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Reset on both sides, so portfolio rows left by another test cannot make the stock look
        // followed.
        core::storage::DatabaseStore::resetShared();
    }
    void TearDown() override
    {
        core::storage::DatabaseStore::resetShared();
        ScreenTest::TearDown();
    }

    // The image the button shows, "" before the screen has put it up.
    static QString buttonImage(stockdetail::StockScreen *screen)
    {
        ui::Button *button = screen->rightTitleImageButton();
        // A null button is normal before the screen has set up its title, and on global-market
        // screens.
        if (!button)
            return {};
        auto *image = qobject_cast<ui::ImageView *>(button->viewWithTag(core::baseui::BaseScreen::kTitleImageImageTag));
        auto *title = qobject_cast<ui::Label *>(button->viewWithTag(core::baseui::BaseScreen::kTitleImageLabelTag));
        EXPECT_EQ(title ? title->text() : QString(), "自选");
        const QString name = image ? image->image().name() : QString();
        // Reduces the stored image name to its bare file name, whatever surrounds it, so cases
        // compare against "minus_1.png" or "add_1.png"; any other name is returned unchanged.
        return name.contains("minus_1") ? QStringLiteral("minus_1.png")
                                        : (name.contains("add_1") ? QStringLiteral("add_1.png") : name);
    }

    static bool inMap() { return watchlist::WatchListStore::shared().getFollowedCodeMap()->contains(kButtonStock); }

    static bool inLocalTable()
    {
        const QList<core::models::WatchedStockRecord> stocks = core::storage::DatabaseStore::shareManager().getPortfolioStocksArray();
        return std::any_of(stocks.begin(), stocks.end(), [](const core::models::WatchedStockRecord &s) { return s.eCode == kButtonStock; });
    }

    // Waits until a request with this method reaches the favourites path and the request queue has
    // nothing in flight or waiting, so the reply has been handled before the checks. nodiscard
    // makes callers assert on it.
    [[nodiscard]] bool waitForHttpIdle(const QByteArray &method)
    {
        const auto &queue = core::network::HttpClient::shareRequest().requestQueue();
        return QTest::qWaitFor(
            [&] {
                const auto requests = gateway().requests();
                const bool asked = std::any_of(requests.begin(), requests.end(), [&](const gateway::LoggedRequest &r) {
                    return r.method == method && r.path == gateway::FavorStocks::kPath;
                });
                return asked && queue.inFlightCount() == 0 && queue.waitingCount() == 0;
            },
            kScreenWaitMs);
    }
};

TEST_F(WatchListButtonTest, ImageMapAndTablesAfterATap)
{
    // Ok replies "ok", OtherMessage replies "stockLimit", and Error fails with status 500.
    enum class Reply { Ok, OtherMessage, Error };
    struct Case {
        const char *name;
        bool followed;
        bool loggedIn;
        Reply reply;
        QString wantImage;
        bool wantFollowed;
    };
    const Case cases[] = {
        {"logged out, follows locally", false, false, Reply::Ok, "minus_1.png", true},
        {"logged out, unfollows locally", true, false, Reply::Ok, "add_1.png", false},
        {"logged in, the server adds", false, true, Reply::Ok, "minus_1.png", true},
        {"logged in, an add answered otherwise changes nothing", false, true, Reply::OtherMessage, "add_1.png", false},
        {"logged in, a failed add changes nothing", false, true, Reply::Error, "add_1.png", false},
        {"logged in, the server removes", true, true, Reply::Ok, "add_1.png", false},
        {"logged in, a removal answered otherwise changes nothing", true, true, Reply::OtherMessage, "minus_1.png", true},
        {"logged in, a failed removal changes nothing", true, true, Reply::Error, "minus_1.png", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty shared map, so the screen must load the followed list
        // before it can show the opening image.
        watchlist::WatchListStore::resetShared();
        gateway::FavorStocks &server = gateway().favorStocks();
        server.setFailStatus(0);
        server.setReplyMessage("ok");
        // Logged in, the followed state lives on the server; logged out, it lives in the local
        // table, which is cleared first so an earlier case's row cannot leak in.
        server.setCodes(c.loggedIn && c.followed ? QStringList{kButtonStock} : QStringList{});
        core::storage::DatabaseStore::shareManager().deletePortfolioStock(kButtonStock);
        if (!c.loggedIn && c.followed) {
            core::models::CodeMatchRecord stock;
            stock.DaiMa = kButtonStock;
            stock.MingCheng = QStringLiteral("本地名");
            core::storage::DatabaseStore::shareManager().savePortfolioStocks(stock);
        }
        // An empty token means logged out.
        core::storage::SettingsStore::setLoginToken(c.loggedIn ? gateway().issueLoginToken() : QString());

        auto *screen = new stockdetail::StockScreen();
        screen->setSCode(kButtonStock);
        show(screen);
        // An empty shared map: the screen loads the list first, then marks a followed stock.
        const QString opening = c.followed ? "minus_1.png" : "add_1.png";
        ASSERT_TRUE(QTest::qWaitFor([&] { return buttonImage(screen) == opening; }, kScreenWaitMs));
        if (c.followed) {
            ASSERT_TRUE(inMap());
        }

        // Set only after opening, so the load of the list always succeeds.
        server.setFailStatus(c.reply == Reply::Error ? 500 : 0);
        server.setReplyMessage(c.reply == Reply::OtherMessage ? "stockLimit" : "ok");
        // Clearing the log means waitForHttpIdle sees only this tap's request, not the opening
        // load.
        gateway().clearLog();
        qmtest::tap(screen->rightTitleImageButton());
        if (c.loggedIn) {
            // Unfollowing sends DELETE and following sends POST.
            ASSERT_TRUE(waitForHttpIdle(c.followed ? "DELETE" : "POST"));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return buttonImage(screen) == c.wantImage; }, kScreenWaitMs));
        // Repeated after the wait so a mismatch prints the image actually shown.
        EXPECT_EQ(buttonImage(screen), c.wantImage);
        EXPECT_EQ(inMap(), c.wantFollowed);
        if (c.loggedIn) {
            server.setFailStatus(0);
            EXPECT_EQ(server.codes().contains(kButtonStock), c.wantFollowed);
            // Logged in, changes go only to the server and the map.
            EXPECT_FALSE(inLocalTable()) << "logged in, the local table is not touched";
        } else {
            EXPECT_EQ(inLocalTable(), c.wantFollowed);
        }
    }
}

TEST_F(WatchListButtonTest, GlobalMarketScreensHaveNoButtonAndIgnoreTheTap)
{
    auto *screen = new stockdetail::StockScreen();
    screen->setSCode(kButtonStock);
    screen->setMarketType(core::baseui::MarketType::Global);
    show(screen);
    // The quote request shows the screen has finished its setup before the button's absence is
    // checked.
    ASSERT_TRUE(waitForQuoteRequest(kButtonStock));
    EXPECT_EQ(screen->rightTitleImageButton(), nullptr);
    // Calling the handler directly with no sender still changes neither the map nor the local
    // table.
    screen->rightButtonClick(nullptr);
    EXPECT_FALSE(inMap());
    EXPECT_FALSE(inLocalTable());
}

} // namespace
