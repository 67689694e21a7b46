// What the readers' pages look like on screen: the news text and a web page that sets no
// background of their own are drawn as on a phone, dark text on a white page, whatever the
// colour of the web view around them.
#include "Classes/StockDetail/DocumentReaderScreen.h"
#include "Classes/StockDetail/StockDetailStyle.h"
#include "Classes/StockDetail/TextReaderScreen.h"

#include "tests/support/ReaderTestSupport.h"
#include "tests/support/ShownColours.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Waits.h"
#include "tools/gateway/DocumentRoutes.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/MonitorRoutes.h"

#include <gtest/gtest.h>

namespace {

using stockdetail_test::kCode;
using stockdetail_test::newsItemAt;

class ReaderPageGroundTest : public stockdetail_test::ReaderTest {
protected:
    // Waits until `view` shows a page: white ground with text on it. What it showed last
    // when it never did.
    static std::optional<qmtest::ShownColours> waitForPageOnWhite(ui::WebView *view)
    {
        qmtest::ShownColours shown;
        const bool onWhite = QTest::qWaitFor(
            [&] {
                shown = qmtest::shownColours(view, view->rect());
                return shown.ground == QColor(Qt::white) && shown.inkPixels > 0;
            },
            qmtest::kPageLoadWaitMs);
        if (onWhite)
            return std::nullopt;
        return shown;
    }
};

TEST_F(ReaderPageGroundTest, NewsTextIsDarkOnAWhitePage)
{
    const QString address = gateway::textFileAddress(gateway(), gateway::TextFileKind::Gzip, kCode, 1);
    auto *screen = new stockdetail::TextReaderScreen();
    screen->setLoadUrl(address);
    screen->setNewsModel(newsItemAt(address));
    show(screen);
    const QPointer<stockdetail::TextReaderScreen> reader(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader && reader->articleText().has_value(); }, qmtest::kPageLoadWaitMs));
    const auto notWhite = waitForPageOnWhite(reader->webView());
    EXPECT_FALSE(notWhite.has_value()) << "ground " << notWhite->ground.name().toStdString() << ", "
                                       << notWhite->inkPixels << " pixels of ink";
    // The page fills the screen below the bar, down to its last row: the short article
    // leaves its lowest band white, with nothing of the web view's own colour under it.
    const QPoint barBottom = reader->view()->mapTo(&window(), QPoint(0, 0));
    ASSERT_GT(barBottom.y(), 0);
    const QRect belowBar(barBottom, QPoint(window().width() - 1, window().height() - 1));
    const qmtest::ShownColours page = qmtest::shownColours(&window(), belowBar);
    EXPECT_EQ(page.ground, QColor(Qt::white)) << page.ground.name().toStdString();
    EXPECT_GT(page.inkPixels, 0);
    const int bandHeight = int(stockdetail::style::kTextReaderBarsHeight);
    const QRect lowestBand(QPoint(0, window().height() - bandHeight), belowBar.bottomRight());
    const qmtest::ShownColours band = qmtest::shownColours(&window(), lowestBand);
    EXPECT_EQ(band.ground, QColor(Qt::white)) << band.ground.name().toStdString();
    EXPECT_EQ(band.inkPixels, 0);
    qmtest::saveScreenshot(&window(), QStringLiteral("stockdetail-text-reader-page"));
}

// The maker's post opens in the document reader's web view: its title and text, readable.
TEST_F(ReaderPageGroundTest, AMakersPostShowsItsTitleAndTextDarkOnAWhitePage)
{
    const QString postId = kCode + QStringLiteral("-1");
    const std::optional<gateway::monitor::PostText> post = gateway::monitor::postText(gateway(), postId);
    ASSERT_TRUE(post.has_value());
    auto *screen = new stockdetail::DocumentReaderScreen();
    screen->loadRequestWithUrl(gateway().baseUrl() + QStringLiteral("/m/page?post=") + postId);
    screen->setTitle(post->title);
    show(screen);
    const QPointer<stockdetail::DocumentReaderScreen> reader(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader && !reader->loadingView(); }, qmtest::kPageLoadWaitMs));
    ASSERT_EQ(reader->pdfView(), nullptr);
    const auto title = evaluate(reader->webView(), QStringLiteral("document.querySelector('h1').textContent"));
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->toString(), post->title);
    EXPECT_TRUE(post->title.contains(stockName()));
    const auto text = evaluate(reader->webView(), QStringLiteral("document.querySelector('#text').textContent"));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->toString(), post->text);
    EXPECT_FALSE(post->text.isEmpty());
    const auto notWhite = waitForPageOnWhite(reader->webView());
    EXPECT_FALSE(notWhite.has_value()) << "ground " << notWhite->ground.name().toStdString() << ", "
                                       << notWhite->inkPixels << " pixels of ink";
    qmtest::saveScreenshot(&window(), QStringLiteral("stockdetail-maker-post-page"));
}

} // namespace
