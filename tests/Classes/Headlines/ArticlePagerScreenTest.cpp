// The headline article pager against the gateway: which headline each of its three page
// views shows on opening and after each page move, the pages it builds and the pictures
// they fetch, the mode-0 chrome and navigation bar, sharing with its backdrop and popup,
// and the WeChat pages of web mode with the login cookie.
#include "Classes/Account/RedEnvelopeView.h"
#include "Classes/Component/ShareSheetView.h"
#include "Classes/Core/BaseUI/NavigationStackScreen.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Headlines/ArticlePageText.h"
#include "Classes/Headlines/ArticlePageView.h"
#include "Classes/Headlines/ArticlePagerScreen.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Web/WebView.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/AppServicesScope.h"
#include "tests/support/AppTest.h"
#include "tests/support/ShownColours.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/PageScripts.h"
#include "tests/support/Waits.h"
#include "tools/gateway/HeadlineArticles.h"
#include "tools/gateway/HeadlineRoutes.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

#include <memory>
#include <optional>

namespace {


class ArticlePagerScreenTest : public qmtest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        qmres::init();
        core::appservices::AppServices services;
        services.makeShareSheet = [this](const QRectF &frame, const QString &content, const QString &title,
                                         const QString &shareUrl, const component::ShareImage &shareImage) {
            _sheetFrames.append(frame);
            return new component::ShareSheetView(frame, content, title, shareUrl, shareImage);
        };
        services.makeRedEnvelopePopup = [](ui::View *) { return new account::RedEnvelopeView(); };
        _services.emplace(std::move(services));
        _window = std::make_unique<ui::Window>();
        _window->makeKeyAndVisible();
        for (const QJsonArray &day : gateway().headlines().days())
            _all.append(headlines::HeadlineRecord::mapHeadLines(day));
    }
    void TearDown() override
    {
        // The window goes first so that the screens it holds are gone before the services. Sending
        // DeferredDelete events then destroys anything scheduled with deleteLater while the
        // services are still installed.
        _window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        _services.reset();
        // Clearing the login token and both cookie stores keeps the logged-in case of the web-mode
        // test from reaching later tests.
        core::storage::SettingsStore::removeLoginToken();
        core::baseui::BaseWebScreen::removeTokenCookies();
        ui::WebView::deleteAllSharedCookies();
        AppTest::TearDown();
    }

    // `count` headlines of the gateway that all have a picture, stocks first.
    QList<headlines::HeadlineRecord> headlines(int count) const
    {
        QList<headlines::HeadlineRecord> list;
        // Keeps gateway order and skips records with an empty imgKey. It returns fewer than
        // `count` when too few have pictures, which is why callers assert the size.
        for (const headlines::HeadlineRecord &h : _all) {
            if (!h.imgKey.isEmpty() && list.size() < count)
                list.append(h);
        }
        return list;
    }
    // Returns a default-constructed record, whose _id is empty, when no headline in _all has `id`.
    headlines::HeadlineRecord byId(const QString &id) const
    {
        for (const headlines::HeadlineRecord &h : _all) {
            if (h._id == id)
                return h;
        }
        return {};
    }

    // Opens the pager over `list` at `index` the way the headlines tab does: pushed over a
    // root screen.
    headlines::ArticlePagerScreen *open(const QList<headlines::HeadlineRecord> &list, qint64 index, int type = 0)
    {
        // Each call gives the window a new root and navigation stack. A pager from an earlier call
        // should not be used once open is called again.
        _root = new ui::ViewController();
        _nav = new core::baseui::NavigationStackScreen(_root);
        _window->setRootViewController(_nav);
        QCoreApplication::processEvents();
        auto *pager = new headlines::ArticlePagerScreen();
        // Every field is set before the push, so the pager has its list, index and mode by the
        // time it is shown.
        pager->arrNewsModels = list;
        pager->curIndex = index;
        // In these tests type 0 gives the pager's own buttons with the bar hidden, and type 1
        // loads each article as a web page with the bar shown.
        pager->webRequestType = type;
        pager->setTitle(QStringLiteral("opener's title"));
        // QList::value gives a default record for an index outside the list, so open({}, 0) sets
        // an empty id instead of failing.
        pager->strNewsId = list.value(int(index))._id;
        _nav->pushViewController(pager, false);
        // Laying out at once makes the frames final before tests read them.
        _window->layoutIfNeeded();
        return pager;
    }

    // Whether the gateway was asked for the picture of `headline`.
    bool pictureAsked(const headlines::HeadlineRecord &headline)
    {
        // Looks at every request logged since the last clearLog, matching the exact path "/img/"
        // followed by the record's imgKey.
        for (const gateway::Request &request : gateway().requests()) {
            if (request.path == QStringLiteral("/img/") + headline.imgKey)
                return true;
        }
        return false;
    }
    bool waitForPicture(const headlines::HeadlineRecord &headline)
    {
        // Polls, because a page fetches its pictures after the pager has returned.
        return QTest::qWaitFor([&] { return pictureAsked(headline); }, qmtest::kPageLoadWaitMs);
    }

    // The headline index each view stands at (x / W) and the id it shows.
    struct ViewState {
        qint64 page;
        QString id;
        int tag;
    };
    static QList<ViewState> states(headlines::ArticlePagerScreen *pager)
    {
        QList<ViewState> result;
        // Follows the order of pageViews, not of pages, so after a move the list can read {7, 5,
        // 6}.
        for (headlines::ArticlePageView *view : pager->pageViews())
            result.append({qint64(view->frame().x() / ui::Screen::width()), view->model._id, view->tag()});
        return result;
    }
    void expectShows(headlines::ArticlePagerScreen *pager, const QList<headlines::HeadlineRecord> &list, const QList<qint64> &pages)
    {
        const QList<ViewState> now = states(pager);
        // A size mismatch ends the check here, so the indexed reads below stay inside both lists.
        ASSERT_EQ(now.size(), pages.size());
        for (int k = 0; k < now.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "view " << k);
            // Tags stay kPageTagBase + k through every move, which shows that views are moved
            // rather than replaced.
            EXPECT_EQ(now.at(k).tag, headlines::ArticlePagerScreen::kPageTagBase + k);
            EXPECT_EQ(now.at(k).page, pages.at(k));
            // A page at or past the end of the list must show an empty id, for example page 10 of
            // ten headlines.
            EXPECT_EQ(now.at(k).id, pages.at(k) < list.size() ? list.at(int(pages.at(k)))._id : QString());
        }
    }

    std::optional<QVariant> evaluate(ui::WebView *view, const QString &script)
    {
        // An empty optional means no value came back; every caller treats that as "not yet" or as
        // a failure.
        return qmtest::evaluateOnPage(*view, script);
    }
    // The text of the page in `view` once it holds `expected`, or what it last held.
    QString waitForPageText(ui::WebView *view, const QString &expected)
    {
        QString text;
        // The caller compares the text, which says more than a time-out would.
        (void)QTest::qWaitFor([&] {
            // document.body is null before the page is parsed, so the script gives '' instead of
            // throwing.
            const auto value = evaluate(view, QStringLiteral("document.body ? document.body.innerText : ''"));
            text = value ? value->toString() : QString();
            return text.contains(expected);
        }, qmtest::kPageLoadWaitMs);
        return text;
    }

    // Whether the page in `view` came to show the article of `headline` as a reader sees it:
    // its text, every picture loaded or failed, then drawn by the engine: the head picture
    // over the page's white and the title in ink (a page's first frames are blank).
    bool waitForArticleDrawn(ui::WebView *view, const headlines::HeadlineRecord &headline)
    {
        if (!waitForPageText(view, headline.title).contains(headline.title))
            return false;
        // Array.prototype.every is true for an empty array, so a page without pictures passes this
        // wait at once.
        const bool loaded = qmtest::waitFor(
            [&] {
                const auto done = evaluate(view, QStringLiteral(
                    "Array.prototype.every.call(document.images, function (i) { return i.complete; })"));
                return done.has_value() && done->toBool();
            },
            qmtest::kPageLoadWaitMs);
        // Gives the element's rounded bounding box, cut to the view's rect so only the visible
        // part counts. A missing element or an answer without exactly four parts gives an empty
        // QRect.
        const auto box = [&](const QString &element) {
            const auto rect = evaluate(view, QStringLiteral(
                "(function (e) { var r = e ? e.getBoundingClientRect() : null;"
                " return r ? [r.left, r.top, r.width, r.height].map(Math.round).join(',') : ''; })(%1)").arg(element));
            const QStringList parts = rect ? rect->toString().split(QLatin1Char(',')) : QStringList();
            return parts.size() == 4 ? QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()) & view->rect()
                                     : QRect();
        };
        const QRect picture = box(QStringLiteral("document.images[0]"));
        const QRect title = box(QStringLiteral("document.querySelector('h1')"));
        // An empty box leaves no pixels to sample, so the check fails rather than passing on
        // nothing.
        if (!loaded || picture.isEmpty() || title.isEmpty())
            return false;
        return qmtest::waitFor(
            [&] {
                // A head picture that has drawn is no longer plain white, and a drawn title shows
                // ink. Both are polled because the engine's first frames are blank.
                return qmtest::shownColours(view, picture).ground != QColor(Qt::white)
                    && qmtest::shownColours(view, title).inkPixels > 0;
            },
            qmtest::kPageLoadWaitMs);
    }

    std::unique_ptr<ui::Window> _window;
    // Guarded pointers, because the window owns these screens and they become null once deleted.
    QPointer<ui::ViewController> _root;
    QPointer<core::baseui::NavigationStackScreen> _nav;
    QList<headlines::HeadlineRecord> _all;
    // Filled by the fixture's share-sheet factory: one frame per sheet it was asked to make.
    QList<QRectF> _sheetFrames;
    // Optional, so TearDown can remove the services at a chosen point, after the window.
    std::optional<qmtest::AppServicesScope> _services;
};

TEST_F(ArticlePagerScreenTest, ThreeViewsAtMostShowTheCurrentHeadlineAndItsNeighboursAndMoveOnPaging)
{
    const qreal w = ui::Screen::width();
    const QList<headlines::HeadlineRecord> ten = headlines(10);
    ASSERT_EQ(ten.size(), 10);

    // Opened at 5 of 10: 4, 5 and 6, each page built and its picture fetched.
    headlines::ArticlePagerScreen *pager = open(ten, 5);
    // Index 5 of 10 keeps one neighbour on each side.
    expectShows(pager, ten, {4, 5, 6});
    EXPECT_EQ(pager->iCurrentPage(), 5);
    // The scroll view spans all ten pages at one screen width each, starting at page 5.
    EXPECT_EQ(pager->scrollView()->contentOffset(), QPointF(5 * w, 0));
    EXPECT_EQ(pager->scrollView()->contentSize(), QSizeF(10 * w, ui::Screen::height()));
    // Only three web views exist for ten headlines.
    EXPECT_EQ(pager->view()->findChildren<ui::WebView *>().size(), 3);
    for (headlines::ArticlePageView *view : pager->pageViews()) {
        // Each view holds the text built from its own record, the image base and its time text,
        // and runs no script.
        EXPECT_EQ(view->html(), headlines::ArticlePageText::pageText(view->model, core::network::UrlTable::at(core::network::UrlTable::ImageBase),
                                                              headlines::ArticlePageText::timeText(view->model.publishedAt)));
        EXPECT_FALSE(view->webView()->isJavaScriptEnabled());
    }
    for (int i : {4, 5, 6})
        EXPECT_TRUE(waitForPicture(ten.at(i))) << i;
    // Pages outside the window fetch nothing.
    EXPECT_FALSE(pictureAsked(ten.at(3)));
    EXPECT_FALSE(pictureAsked(ten.at(7)));

    // Forward to 6 moves the view of 4 to 7 and loads it; back to 5 moves it to 4 again.
    pager->scrollView()->setContentOffset(QPointF(6 * w, 0));
    EXPECT_EQ(pager->iCurrentPage(), 6);
    expectShows(pager, ten, {7, 5, 6});
    EXPECT_TRUE(waitForPicture(ten.at(7)));
    // Clearing the log makes the check below see a fresh request for 4's picture, not the one from
    // opening.
    gateway().clearLog();
    pager->scrollView()->setContentOffset(QPointF(5 * w, 0));
    EXPECT_EQ(pager->iCurrentPage(), 5);
    expectShows(pager, ten, {4, 5, 6});
    EXPECT_TRUE(waitForPicture(ten.at(4)));
    EXPECT_EQ(pager->view()->findChildren<ui::WebView *>().size(), 3) << "moved, never rebuilt";

    // Opened at the last: 8 and 9, the third view empty past the end; paging back fills it with 7.
    pager = open(ten, 9);
    // At the last index the window is 8, 9, 10. Page 10 lies past the end, so its view stays
    // empty.
    expectShows(pager, ten, {8, 9, 10});
    EXPECT_TRUE(pager->pageViews().at(2)->html().isEmpty());
    pager->scrollView()->setContentOffset(QPointF(8 * w, 0));
    // Paging back fills the empty view with 7.
    expectShows(pager, ten, {8, 9, 7});

    // Two headlines: two views that never move.
    pager = open(headlines(2), 0);
    // With two headlines both fit at once, so paging never moves a view.
    expectShows(pager, headlines(2), {0, 1});
    pager->scrollView()->setContentOffset(QPointF(w, 0));
    EXPECT_EQ(pager->iCurrentPage(), 1);
    expectShows(pager, headlines(2), {0, 1});
    EXPECT_EQ(pager->view()->findChildren<ui::WebView *>().size(), 2);

    // None: no view, the buttons over the loading view; sharing does nothing.
    pager = open({}, 0);
    EXPECT_TRUE(pager->pageViews().isEmpty());
    EXPECT_TRUE(pager->view()->findChildren<ui::WebView *>().isEmpty());
    EXPECT_NE(pager->loadingView(), nullptr);
    ASSERT_NE(pager->shareBtn(), nullptr);
    ASSERT_NE(pager->titleBtn(), nullptr);
    qmtest::tap(pager->shareBtn());
    EXPECT_EQ(pager->shareView(), nullptr);
    // The factory was never called, so sharing with nothing to share makes no sheet.
    EXPECT_TRUE(_sheetFrames.isEmpty());
}

TEST_F(ArticlePagerScreenTest, ArticlesShowEscapedTextsWithTheirStocksMarkedAndRunNoPageScript)
{
    // The headline with markup characters, then one with stocks.
    headlines::HeadlineRecord markup = byId(gateway::HeadlineArticles::markupHeadlineId());
    headlines::HeadlineRecord withStocks;
    for (const headlines::HeadlineRecord &h : _all) {
        if (h.stocks.size() == 2 && !h.imgKey.isEmpty()) {
            withStocks = h;
            break;
        }
    }
    ASSERT_FALSE(withStocks._id.isEmpty());
    // A body that would change the page if its script ran.
    markup.content += QStringLiteral("<p id='s'>quiet</p><script>document.getElementById('s').textContent='ran'</script>");

    headlines::ArticlePagerScreen *pager = open({markup, withStocks}, 0);
    ui::WebView *first = pager->pageViews().at(0)->webView();
    const QString text = waitForPageText(first, gateway::HeadlineArticles::markupTitle());
    EXPECT_TRUE(text.contains(gateway::HeadlineArticles::markupTitle())) << text.toStdString();
    // The source line joins source, time text and author with three spaces between each.
    const auto sourceLine = evaluate(first, QStringLiteral("document.querySelector('h5').textContent"));
    ASSERT_TRUE(sourceLine.has_value());
    EXPECT_EQ(sourceLine->toString(), gateway::HeadlineArticles::markupSource() + "   " +
                                          headlines::ArticlePageText::timeText(markup.publishedAt) + "   " +
                                          gateway::HeadlineArticles::markupAuthor());
    EXPECT_TRUE(text.contains(QStringLiteral("quiet"))) << "the page's own script did not run";

    ui::WebView *second = pager->pageViews().at(1)->webView();
    waitForPageText(second, withStocks.title);
    // Collects the text of every marked span. Each highlight word for the record's stocks must be
    // among them at least once.
    const auto marked = evaluate(second, QStringLiteral(
        "Array.from(document.querySelectorAll('span[size]')).map(function (s) { return s.textContent; }).join(',')"));
    ASSERT_TRUE(marked.has_value());
    const QStringList words = marked->toString().split(QLatin1Char(','));
    for (const QString &word : headlines::ArticlePageText::highlightWords(withStocks.stocks))
        EXPECT_GE(words.count(word), 1) << word.toStdString();
    // The body's chart picture carries the first stock's code, less its first two characters, in
    // its address. That address must come through unmarked.
    const auto src = evaluate(second, QStringLiteral("document.querySelectorAll('img')[1].getAttribute('src')"));
    ASSERT_TRUE(src.has_value());
    EXPECT_EQ(src->toString(), gateway().baseUrl() + QStringLiteral("/img/chart-%1.png").arg(withStocks.stocks.first().eCode.mid(2)))
        << "a code inside a picture address stays unmarked";
    // The page has no base address: the body's picture comes whole from its absolute address.
    ASSERT_TRUE(qmtest::waitFor(
        [&] {
            const auto width = evaluate(second, QStringLiteral(
                "(function (i) { return i.complete ? i.naturalWidth : -1; })(document.querySelectorAll('img')[1])"));
            return width.has_value() && width->toInt() >= 0;
        },
        qmtest::kPageLoadWaitMs));
    const auto width = evaluate(second, QStringLiteral("document.querySelectorAll('img')[1].naturalWidth"));
    ASSERT_TRUE(width.has_value());
    EXPECT_GT(width->toInt(), 0) << "the picture is broken";

    // Pages to the second view so it is on screen for the drawn check and the screenshot.
    pager->scrollView()->setContentOffset(QPointF(ui::Screen::width(), 0));
    _window->layoutIfNeeded();
    ASSERT_TRUE(waitForArticleDrawn(second, withStocks));
    qmtest::saveScreenshot(_window.get(), QStringLiteral("headlines-article-page"));
}

// The page's picture stands above its title. One that fails to load leaves no box, as a
// record whose picture names nothing shows none: with the picture host refusing, the
// title stands at the top of the first screen.
TEST_F(ArticlePagerScreenTest, APictureThatFailsToLoadLeavesNoBoxAboveTheTitle)
{
    const headlines::HeadlineRecord headline = headlines(1).value(0);
    ASSERT_FALSE(headline.imgKey.isEmpty());
    // The probe takes a free local port and is closed when the block ends, leaving an address
    // where connections are refused.
    QString refusedBase;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        refusedBase = QStringLiteral("http://127.0.0.1:%1/img").arg(probe.serverPort());
    } // nothing listens there any more
    struct Case {
        const char *name;
        QString imageBase; // empty: the gateway's
        bool pictureShown;
    };
    const Case cases[] = {
        {"picture host answering", QString(), true},
        {"picture host refusing", refusedBase, false},
    };
    const qreal w = ui::Screen::width();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the image base variable only when the case gives one, and always unsets it at the
        // end of the iteration, including on continue or a failed ASSERT.
        struct Variable {
            explicit Variable(const QString &value)
            {
                if (!value.isEmpty())
                    qputenv("QUILLMERE_IMAGE_BASE", value.toUtf8());
            }
            ~Variable() { qunsetenv("QUILLMERE_IMAGE_BASE"); }
        } variable(c.imageBase);
        // Opened while the variable is set, so the page is built with that picture base.
        headlines::ArticlePagerScreen *pager = open({headline}, 0);
        ui::WebView *web = pager->pageViews().at(0)->webView();
        EXPECT_TRUE(waitForPageText(web, headline.title).contains(headline.title));
        // Every picture of the page has loaded or failed.
        ASSERT_TRUE(qmtest::waitFor(
            [&] {
                const auto done = evaluate(web, QStringLiteral(
                    "Array.prototype.every.call(document.images, function (i) { return i.complete; })"));
                return done.has_value() && done->toBool();
            },
            qmtest::kPageLoadWaitMs));
        // 0 when the page has no image element.
        const auto pictureHeight = evaluate(web, QStringLiteral(
            "(function (i) { return i ? Math.round(i.getBoundingClientRect().height) : 0; })(document.images[0])"));
        const auto titleTop = evaluate(web, QStringLiteral(
            "Math.round(document.querySelector('h1').getBoundingClientRect().top)"));
        ASSERT_TRUE(pictureHeight.has_value() && titleTop.has_value());
        if (c.pictureShown) {
            // The gateway's picture is 4 x 3, drawn as wide as the page.
            EXPECT_EQ(pictureHeight->toInt(), qRound(w * 3 / 4));
            EXPECT_GE(titleTop->toInt(), pictureHeight->toInt());
            continue;
        }
        EXPECT_EQ(pictureHeight->toInt(), 0);
        // With no picture box the title starts within the first 40 pixels.
        EXPECT_LT(titleTop->toInt(), 40);
        // The title is drawn there, dark on the white page.
        const QRect titleBand(0, titleTop->toInt(), int(w), 30);
        EXPECT_TRUE(qmtest::waitFor([&] { return qmtest::shownColours(web, titleBand).inkPixels > 0; }, qmtest::kPageLoadWaitMs));
        // The whole view's ground is still white, so no grey box stands where the picture failed.
        EXPECT_EQ(qmtest::shownColours(web, web->rect()).ground, QColor(Qt::white));
        qmtest::saveScreenshot(_window.get(), QStringLiteral("headlines-article-picture-host-refusing"));
    }
}

TEST_F(ArticlePagerScreenTest, ModeZeroHidesTheBarBehindItsOwnButtonsAndCloses)
{
    const qreal w = ui::Screen::width();
    const qreal h = ui::Screen::height();
    headlines::ArticlePagerScreen *pager = open(headlines(3), 1);
    // Mode 0 replaces the title the opener set.
    EXPECT_EQ(pager->title(), QStringLiteral("头条影响力"));
    EXPECT_TRUE(_nav->isNavigationBarHidden());
    // With the bar hidden, the pager and its first view fill the whole screen.
    EXPECT_EQ(pager->view()->frame().size(), QSizeF(w, h));
    EXPECT_EQ(pager->pageViews().at(0)->frame(), QRectF(0, 0, w, h));

    ASSERT_NE(pager->closeButton(), nullptr);
    // The close button is a 55-pixel square at the right edge, 15 from the top.
    EXPECT_EQ(pager->closeButton()->frame(), QRectF(w - 55, 15, 55, 55));
    EXPECT_EQ(pager->closeButton()->image().name(), QStringLiteral("cancel_hl.png"));
    EXPECT_EQ(pager->shareBtn()->frame(), QRectF(w - 45, h - 55, 35, 35));
    EXPECT_EQ(pager->shareBtn()->image().name(), QStringLiteral("shareBlueBtn"));
    EXPECT_DOUBLE_EQ(pager->shareBtn()->alpha(), 0.9);
    ui::Button *red = pager->titleBtn();
    // The red-envelope button sits 10 pixels left of the share button. With w = 375 its x is 200.
    EXPECT_EQ(red->frame(), QRectF(w - 45 - 10 - 120, h - 55, 120, 35));
    EXPECT_EQ(red->currentTitle(), QStringLiteral("分享头条领红包"));
    EXPECT_EQ(red->backgroundColor(), QColor(90, 149, 255));
    EXPECT_DOUBLE_EQ(red->cornerRadius(), 17);
    EXPECT_DOUBLE_EQ(red->alpha(), 0.9);

    // Watches the pager's deletion after the close.
    const QPointer<headlines::ArticlePagerScreen> guarded = pager;
    qmtest::tap(pager->closeButton());
    // Closing pops back to the root and shows the bar again.
    EXPECT_EQ(_nav->topViewController(), _root.data());
    EXPECT_FALSE(_nav->isNavigationBarHidden());
    // The pager is deleted later, so the test polls for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return guarded.isNull(); }, qmtest::kPageLoadWaitMs));
}

TEST_F(ArticlePagerScreenTest, ShareSheetRisesOverItsBackdropWithTheHeadlinesAddressAndPicture)
{
    const qreal w = ui::Screen::width();
    const qreal h = ui::Screen::height();
    headlines::HeadlineRecord small = headlines(1).first();
    // One record with a small picture and one without, to check both share images.
    small.smallImgKey = QStringLiteral("s-%1.png").arg(small._id);
    headlines::HeadlineRecord plain = headlines(2).last();
    plain.smallImgKey.clear();
    headlines::ArticlePagerScreen *pager = open({small, plain}, 0);
    // The article shows under the backdrop in the picture.
    ASSERT_TRUE(waitForArticleDrawn(pager->pageViews().at(0)->webView(), small));

    // Real animation lets the test see the sheet at its starting place. finishAll then ends it,
    // and instant mode is restored for later steps.
    ui::Animation::setInstant(false);
    qmtest::tap(pager->shareBtn());
    component::ShareSheetView *sheet = pager->shareView();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(_sheetFrames.size(), 1);
    // The factory was asked for a 230-high sheet with its top at the screen's bottom edge.
    EXPECT_EQ(_sheetFrames.first(), QRectF(0, h, w, 230)) << "made below the screen";
    EXPECT_EQ(sheet->geometry().top(), int(h)) << "still below until the animation runs";
    ui::Animation::finishAll();
    ui::Animation::setInstant(true);
    EXPECT_EQ(sheet->frame(), QRectF(0, h - 230, w, 230));
    EXPECT_EQ(sheet->geometry().top(), int(h - 230));
    EXPECT_EQ(sheet->content(), small.summary);
    EXPECT_EQ(sheet->title(), small.title);
    EXPECT_TRUE(sheet->shareUrl().endsWith(QStringLiteral("?type=share&newsId=") + small._id)) << sheet->shareUrl().toStdString();
    // With a small picture the share image is addressed by ImageBase + "/" + smallImgKey, and no
    // local image is set.
    EXPECT_EQ(sheet->shareImageUrl(), core::network::UrlTable::at(core::network::UrlTable::ImageBase) + "/" + small.smallImgKey);
    EXPECT_TRUE(sheet->shareImage().isNull());
    ui::View *backdrop = pager->baseView();
    ASSERT_NE(backdrop, nullptr);
    // The backdrop covers the pager's view in grey 51 at half opacity.
    EXPECT_EQ(backdrop->frame(), pager->view()->bounds());
    EXPECT_EQ(backdrop->backgroundColor().rgb(), QColor(51, 51, 51).rgb());
    EXPECT_NEAR(backdrop->backgroundColor().alphaF(), 0.5, 0.01);
    EXPECT_EQ(sheet->parentWidget(), pager->view());
    // The sheet is a later child than the backdrop, so it lies above it.
    EXPECT_GT(pager->view()->children().indexOf(sheet), pager->view()->children().indexOf(backdrop));
    qmtest::saveScreenshot(_window.get(), QStringLiteral("headlines-article-share-sheet"));

    // A tap on the backdrop removes both.
    const QPointer<component::ShareSheetView> firstSheet = sheet;
    const QPointer<ui::View> firstBackdrop = backdrop;
    // A point 100 from the top lies above the sheet and lands on the backdrop.
    qmtest::tapAt(_window.get(), QPoint(int(w / 2), 100));
    EXPECT_EQ(pager->shareView(), nullptr);
    EXPECT_EQ(pager->baseView(), nullptr);
    // Both views are deleted later, so the test polls.
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstSheet.isNull() && firstBackdrop.isNull(); }, qmtest::kPageLoadWaitMs));

    // The next headline has no small picture: the app's own "shareIcon2"; a share closes both.
    pager->scrollView()->setContentOffset(QPointF(w, 0));
    qmtest::tap(pager->shareBtn());
    sheet = pager->shareView();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->shareImage().name(), QStringLiteral("shareIcon2"));
    EXPECT_TRUE(sheet->shareImageUrl().isEmpty());
    EXPECT_TRUE(sheet->shareUrl().endsWith(QStringLiteral("?type=share&newsId=") + plain._id));
    // Taps the first share target the sheet offers.
    ui::Button *target = sheet->targetButtons().at(0);
    qmtest::tap(target);
    EXPECT_EQ(sheet->lastSharedTarget(), QStringLiteral("微信朋友圈"));
    // The share kit answers on a later pass of the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pager->shareView() == nullptr; }, qmtest::kPageLoadWaitMs));
    // The backdrop goes with the sheet.
    EXPECT_EQ(pager->baseView(), nullptr);
}

TEST_F(ArticlePagerScreenTest, TheRedEnvelopeButtonPutsThePopupOnTheKeyWindow)
{
    headlines::ArticlePagerScreen *pager = open(headlines(3), 0);
    qmtest::tap(pager->titleBtn());
    // The popup must be a RedEnvelopeView made by the fixture's factory.
    auto *popup = qobject_cast<account::RedEnvelopeView *>(pager->popupHBview());
    ASSERT_NE(popup, nullptr);
    // It is put on the window, not on the pager, covering the screen in grey at half opacity.
    EXPECT_EQ(popup->parentWidget(), _window.get());
    EXPECT_EQ(popup->frame(), ui::Screen::bounds());
    EXPECT_EQ(popup->backgroundColor().rgb(), QColor(51, 51, 51).rgb());
    EXPECT_NEAR(popup->backgroundColor().alphaF(), 0.5, 0.01);
    // Laying out gives the abandon button its frame before it is tapped.
    _window->layoutIfNeeded();
    popup->layoutIfNeeded();
    const QPointer<account::RedEnvelopeView> guarded = popup;
    ui::Button *abandon = popup->abandonButton();
    qmtest::tap(abandon);
    // Abandoning deletes the popup later, so the test polls.
    ASSERT_TRUE(QTest::qWaitFor([&] { return guarded.isNull(); }, qmtest::kPageLoadWaitMs));
}

TEST_F(ArticlePagerScreenTest, WithoutTheSharingServicesTheButtonsShowNothing)
{
    headlines::ArticlePagerScreen *pager = open(headlines(2), 0);
    QPointer<ui::View> strayMade;
    struct Case {
        const char *name;
        bool strayView; // the sheet service makes a plain view instead of a share sheet
    };
    // Case one installs services with no factories. Case two installs only a sheet factory that
    // returns a plain view.
    for (const Case c : {Case{"unset", false}, Case{"not a share sheet", true}}) {
        SCOPED_TRACE(c.name);
        core::appservices::AppServices services;
        if (c.strayView) {
            services.makeShareSheet = [&strayMade](const QRectF &, const QString &, const QString &, const QString &,
                                                   const component::ShareImage &) {
                strayMade = new ui::View();
                return strayMade.data();
            };
        }
        // These services stand for this iteration only.
        const qmtest::AppServicesScope installed(std::move(services));
        qmtest::tap(pager->shareBtn());
        EXPECT_EQ(pager->shareView(), nullptr);
        // The backdrop appears only when a sheet was made.
        EXPECT_EQ(pager->baseView(), nullptr) << "no backdrop without a sheet";
        qmtest::tap(pager->titleBtn());
        EXPECT_EQ(pager->popupHBview(), nullptr);
        // No popup factory is installed, so no popup is made and none reaches the window.
        EXPECT_TRUE(_window->findChildren<account::RedEnvelopeView *>().isEmpty());
    }
    // The guarded pointer turning null shows the plain view from case two was destroyed.
    EXPECT_TRUE(strayMade.isNull()) << "a view that is no share sheet is deleted, not leaked";
}

TEST_F(ArticlePagerScreenTest, WebModeLoadsTheWeChatPageWithTheTokenOnlyWhenLoggedIn)
{
    const QList<headlines::HeadlineRecord> three = headlines(3);
    struct Case {
        const char *name;
        QString token;
        QString cookie;
    };
    // The cookie the page should report when logged in, with the token in quotes. Logged out it
    // reports nothing.
    const Case cases[] = {
        {"logged in", QStringLiteral("tok-pager"), QStringLiteral("token=\"tok-pager\"")},
        {"logged out", QString(), QString()},
    };
    // The WeChat host under another name than the other bases: it still counts as the maker's.
    const QByteArray weChatBase = QStringLiteral("http://localhost:%1/wx").arg(gateway().port()).toUtf8();
    struct Variable {
        explicit Variable(const QByteArray &value) { qputenv("QUILLMERE_WECHAT_PAGE_BASE", value); }
        ~Variable() { qunsetenv("QUILLMERE_WECHAT_PAGE_BASE"); }
    } variable(weChatBase);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The token is set or removed before open, because the page request is made when the pager
        // is opened.
        if (c.token.isEmpty())
            core::storage::SettingsStore::removeLoginToken();
        else
            core::storage::SettingsStore::setLoginToken(c.token);
        gateway().clearLog();
        // Type 1 is web mode at index 1.
        headlines::ArticlePagerScreen *pager = open(three, 1, 1);
        EXPECT_FALSE(_nav->isNavigationBarHidden());
        EXPECT_EQ(pager->closeButton(), nullptr);
        headlines::ArticlePageView *view = pager->pageViews().at(1);
        // The second view stands at x = w, shortened by 64 pixels because the bar is shown.
        EXPECT_EQ(view->frame(), QRectF(ui::Screen::width(), 0, ui::Screen::width(), ui::Screen::height() - 64));
        const ui::WebRequest request = view->webView()->request();
        // The request is the page base, "/top-infos/" and the headline's id.
        EXPECT_EQ(request.url.toString(), QString::fromUtf8(weChatBase) + "/top-infos/" + three.at(1)._id);
        EXPECT_EQ(request.timeoutInterval, 1200);
        EXPECT_EQ(request.cachePolicy, ui::WebRequest::CachePolicy::ReturnCacheDataElseLoad);
        EXPECT_TRUE(view->webView()->isJavaScriptEnabled());
        // Waits for the page to show the id it was asked for.
        const QString text = waitForPageText(view->webView(), three.at(1)._id);
        // The second non-empty line of the page's text carries the cookie it received, which is
        // empty when logged out.
        EXPECT_EQ(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(1).trimmed(), c.cookie) << text.toStdString();
    }
}

} // namespace
